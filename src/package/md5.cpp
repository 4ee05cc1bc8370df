/*
 * Computes MD5 over data that arrives in pieces of any size. Update runs Block on each full 64
 * bytes and keeps the remainder in pending_ for the next call, while length_ counts the bytes
 * seen. Finish feeds the padding and the bit length through the same Update, then reads the digest
 * out of state_. An object therefore serves one message: any number of Update calls, then one
 * Finish or FinishHex.
 */
#include "package/md5.h"

#include <algorithm>
#include <cstring>

namespace sfx::package {
namespace {

// c must lie between 1 and 31, because shifting a 32-bit value by 32 is undefined; the steps use 4
// to 23.
inline std::uint32_t Rotl(std::uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

// Builds the word low byte first whatever the machine's byte order or the alignment of p: bytes 01
// 02 00 00 give 0x201. The casts keep the top byte from being shifted into the sign bit of an int.
inline std::uint32_t Load32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

// The starting values the MD5 standard fixes; any other value changes every digest.
Md5::Md5() : state_{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u} {}

// The 64 steps written out, so the compiler keeps everything in registers.
// Each round function is arranged so that the work not depending on b (the
// result of the step before) can start early: the chain of dependent
// operations per step stays short, which is what bounds MD5's speed.
#define SFX_MD5_STEP(f, a, b, c, d, x, t, s) \
  a += (x) + (t);                            \
  f(a, b, c, d);                             \
  a = Rotl(a, s) + b;
// Takes the bit of c where b is 1 and the bit of d where b is 0, without needing ~b.
#define SFX_F(a, b, c, d) a += ((d) ^ ((b) & ((c) ^ (d))))
// The two masks never share a set bit, so adding them separately equals adding their OR.
#define SFX_G(a, b, c, d) \
  a += ((c) & ~(d));      \
  a += ((b) & (d))
#define SFX_H(a, b, c, d) a += ((b) ^ ((c) ^ (d)))
#define SFX_I(a, b, c, d) a += ((c) ^ ((b) | ~(d)))

// Mixes exactly 64 bytes at p into state_; the caller guarantees that many are readable.
void Md5::Block(const unsigned char* p) {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = Load32(p + 4 * i);
  // Works on copies, since the old state must still be there to be added to at the end.
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];

  // The variables change roles from step to step instead of moving their values, so after four
  // steps the names line up again. Each step needs the result of the one before, so the order is
  // fixed.
  SFX_MD5_STEP(SFX_F, a, b, c, d, x[0], 0xd76aa478, 7)
  SFX_MD5_STEP(SFX_F, d, a, b, c, x[1], 0xe8c7b756, 12)
  SFX_MD5_STEP(SFX_F, c, d, a, b, x[2], 0x242070db, 17)
  SFX_MD5_STEP(SFX_F, b, c, d, a, x[3], 0xc1bdceee, 22)
  SFX_MD5_STEP(SFX_F, a, b, c, d, x[4], 0xf57c0faf, 7)
  SFX_MD5_STEP(SFX_F, d, a, b, c, x[5], 0x4787c62a, 12)
  SFX_MD5_STEP(SFX_F, c, d, a, b, x[6], 0xa8304613, 17)
  SFX_MD5_STEP(SFX_F, b, c, d, a, x[7], 0xfd469501, 22)
  SFX_MD5_STEP(SFX_F, a, b, c, d, x[8], 0x698098d8, 7)
  SFX_MD5_STEP(SFX_F, d, a, b, c, x[9], 0x8b44f7af, 12)
  SFX_MD5_STEP(SFX_F, c, d, a, b, x[10], 0xffff5bb1, 17)
  SFX_MD5_STEP(SFX_F, b, c, d, a, x[11], 0x895cd7be, 22)
  SFX_MD5_STEP(SFX_F, a, b, c, d, x[12], 0x6b901122, 7)
  SFX_MD5_STEP(SFX_F, d, a, b, c, x[13], 0xfd987193, 12)
  SFX_MD5_STEP(SFX_F, c, d, a, b, x[14], 0xa679438e, 17)
  SFX_MD5_STEP(SFX_F, b, c, d, a, x[15], 0x49b40821, 22)

  SFX_MD5_STEP(SFX_G, a, b, c, d, x[1], 0xf61e2562, 5)
  SFX_MD5_STEP(SFX_G, d, a, b, c, x[6], 0xc040b340, 9)
  SFX_MD5_STEP(SFX_G, c, d, a, b, x[11], 0x265e5a51, 14)
  SFX_MD5_STEP(SFX_G, b, c, d, a, x[0], 0xe9b6c7aa, 20)
  SFX_MD5_STEP(SFX_G, a, b, c, d, x[5], 0xd62f105d, 5)
  SFX_MD5_STEP(SFX_G, d, a, b, c, x[10], 0x02441453, 9)
  SFX_MD5_STEP(SFX_G, c, d, a, b, x[15], 0xd8a1e681, 14)
  SFX_MD5_STEP(SFX_G, b, c, d, a, x[4], 0xe7d3fbc8, 20)
  SFX_MD5_STEP(SFX_G, a, b, c, d, x[9], 0x21e1cde6, 5)
  SFX_MD5_STEP(SFX_G, d, a, b, c, x[14], 0xc33707d6, 9)
  SFX_MD5_STEP(SFX_G, c, d, a, b, x[3], 0xf4d50d87, 14)
  SFX_MD5_STEP(SFX_G, b, c, d, a, x[8], 0x455a14ed, 20)
  SFX_MD5_STEP(SFX_G, a, b, c, d, x[13], 0xa9e3e905, 5)
  SFX_MD5_STEP(SFX_G, d, a, b, c, x[2], 0xfcefa3f8, 9)
  SFX_MD5_STEP(SFX_G, c, d, a, b, x[7], 0x676f02d9, 14)
  SFX_MD5_STEP(SFX_G, b, c, d, a, x[12], 0x8d2a4c8a, 20)

  SFX_MD5_STEP(SFX_H, a, b, c, d, x[5], 0xfffa3942, 4)
  SFX_MD5_STEP(SFX_H, d, a, b, c, x[8], 0x8771f681, 11)
  SFX_MD5_STEP(SFX_H, c, d, a, b, x[11], 0x6d9d6122, 16)
  SFX_MD5_STEP(SFX_H, b, c, d, a, x[14], 0xfde5380c, 23)
  SFX_MD5_STEP(SFX_H, a, b, c, d, x[1], 0xa4beea44, 4)
  SFX_MD5_STEP(SFX_H, d, a, b, c, x[4], 0x4bdecfa9, 11)
  SFX_MD5_STEP(SFX_H, c, d, a, b, x[7], 0xf6bb4b60, 16)
  SFX_MD5_STEP(SFX_H, b, c, d, a, x[10], 0xbebfbc70, 23)
  SFX_MD5_STEP(SFX_H, a, b, c, d, x[13], 0x289b7ec6, 4)
  SFX_MD5_STEP(SFX_H, d, a, b, c, x[0], 0xeaa127fa, 11)
  SFX_MD5_STEP(SFX_H, c, d, a, b, x[3], 0xd4ef3085, 16)
  SFX_MD5_STEP(SFX_H, b, c, d, a, x[6], 0x04881d05, 23)
  SFX_MD5_STEP(SFX_H, a, b, c, d, x[9], 0xd9d4d039, 4)
  SFX_MD5_STEP(SFX_H, d, a, b, c, x[12], 0xe6db99e5, 11)
  SFX_MD5_STEP(SFX_H, c, d, a, b, x[15], 0x1fa27cf8, 16)
  SFX_MD5_STEP(SFX_H, b, c, d, a, x[2], 0xc4ac5665, 23)

  SFX_MD5_STEP(SFX_I, a, b, c, d, x[0], 0xf4292244, 6)
  SFX_MD5_STEP(SFX_I, d, a, b, c, x[7], 0x432aff97, 10)
  SFX_MD5_STEP(SFX_I, c, d, a, b, x[14], 0xab9423a7, 15)
  SFX_MD5_STEP(SFX_I, b, c, d, a, x[5], 0xfc93a039, 21)
  SFX_MD5_STEP(SFX_I, a, b, c, d, x[12], 0x655b59c3, 6)
  SFX_MD5_STEP(SFX_I, d, a, b, c, x[3], 0x8f0ccc92, 10)
  SFX_MD5_STEP(SFX_I, c, d, a, b, x[10], 0xffeff47d, 15)
  SFX_MD5_STEP(SFX_I, b, c, d, a, x[1], 0x85845dd1, 21)
  SFX_MD5_STEP(SFX_I, a, b, c, d, x[8], 0x6fa87e4f, 6)
  SFX_MD5_STEP(SFX_I, d, a, b, c, x[15], 0xfe2ce6e0, 10)
  SFX_MD5_STEP(SFX_I, c, d, a, b, x[6], 0xa3014314, 15)
  SFX_MD5_STEP(SFX_I, b, c, d, a, x[13], 0x4e0811a1, 21)
  SFX_MD5_STEP(SFX_I, a, b, c, d, x[4], 0xf7537e82, 6)
  SFX_MD5_STEP(SFX_I, d, a, b, c, x[11], 0xbd3af235, 10)
  SFX_MD5_STEP(SFX_I, c, d, a, b, x[2], 0x2ad7d2bb, 15)
  SFX_MD5_STEP(SFX_I, b, c, d, a, x[9], 0xeb86d391, 21)

  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

#undef SFX_MD5_STEP
#undef SFX_F
#undef SFX_G
#undef SFX_H
#undef SFX_I

void Md5::Update(ByteView bytes) {
  // An empty view's data may be null, which memcpy must never see.
  if (bytes.empty()) return;
  auto p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  length_ += n;
  if (pendingSize_ > 0) {
    // With 60 bytes pending and 10 arriving, 4 complete the block and the other 6 end up as the
    // new remainder.
    const std::size_t take = std::min(n, 64 - pendingSize_);
    std::memcpy(pending_ + pendingSize_, p, take);
    pendingSize_ += take;
    p += take;
    n -= take;
    // All input has been taken here. Going on would reset pendingSize_ to 0 below and lose the
    // bytes gathered so far.
    if (pendingSize_ < 64) return;
    Block(pending_);
    pendingSize_ = 0;
  }
  // Whole blocks straight from the caller's bytes: no copy of the data.
  for (; n >= 64; p += 64, n -= 64) Block(p);
  // At most 63 bytes are left, and pending_ is empty at this point, so they go to its start.
  std::memcpy(pending_, p, n);
  pendingSize_ = n;
}

std::array<std::uint8_t, 16> Md5::Finish() {
  // Taken before the padding goes through Update, which would add it to length_.
  const std::uint64_t bits = length_ * 8;
  // 72 bytes cover the longest case: 56 pending bytes need 64 of padding plus 8 for the length.
  unsigned char tail[72] = {0x80};
  // Fills up to 8 bytes short of a block end. With 3 pending, 53 + 8 reach 64; with 60 pending,
  // the length no longer fits, so 60 + 8 reach 128. It is at least 1, so the 0x80 byte is always
  // included.
  const std::size_t padding = (pendingSize_ < 56 ? 56 : 120) - pendingSize_;
  for (int i = 0; i < 8; ++i) tail[padding + i] = static_cast<unsigned char>(bits >> (8 * i));
  Update(ByteView(reinterpret_cast<const char*>(tail), padding + 8));
  std::array<std::uint8_t, 16> digest{};
  // Each state word comes out low byte first: digest[5] is the second lowest byte of state_[1].
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<std::uint8_t>(state_[i / 4] >> (8 * (i % 4)));
  return digest;
}

std::string Md5Hex(ByteView bytes) {
  Md5 md5;
  md5.Update(bytes);
  return md5.FinishHex();
}

std::string Md5::FinishHex() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(32);
  for (std::uint8_t b : Finish()) {
    // High half first, so 0xa5 becomes a5.
    hex.push_back(kHex[b >> 4]);
    hex.push_back(kHex[b & 15]);
  }
  return hex;
}

}  // namespace sfx::package
