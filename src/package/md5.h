#pragma once
// MD5 over bytes in memory, fed in pieces.
#include <array>
#include <cstdint>
#include <string>

#include "text/byte_buffer.h"

namespace sfx::package {

class Md5 {
 public:
  Md5();
  void Update(ByteView bytes);
  std::array<std::uint8_t, 16> Finish();
  // 32 lowercase hex digits.
  std::string FinishHex();

 private:
  void Block(const unsigned char* p);
  std::uint32_t state_[4];
  std::uint64_t length_ = 0;
  unsigned char pending_[64];
  std::size_t pendingSize_ = 0;
};

// 32 lowercase hex digits.
std::string Md5Hex(ByteView bytes);

}  // namespace sfx::package
