/*
 * Builds the liblzma filter chain for a layout's filter number, and decodes the packed copies and
 * tail into memory with it. The decoding loop feeds compressed input in blocks, grows the output
 * as it fills, and returns true only when stream end, declared size and packed length all agree.
 * It never seeks, so the file must already stand at the block's first byte.
 */
#include "unzip/solid_lzma.h"

#include <algorithm>

#include "unzip/scratch_buffer.h"
#include "unzip/solid_layout.h"

namespace sfx::unzip {
namespace {

struct LzmaDecoder {
  lzma_stream stream = LZMA_STREAM_INIT;
  // Runs on every return, so a refusal midway frees the decoder's memory too.
  ~LzmaDecoder() { lzma_end(&stream); }
};

constexpr std::size_t kInputBlock = 64u << 10;

}  // namespace

// The chain keeps the `lzma` pointer, not a copy, so the options must outlive its use. Three slots
// hold the longest chain: two filters and the terminator.
bool SolidFilterChain(std::uint32_t filter, lzma_options_lzma* lzma, lzma_filter (&filters)[3]) {
  const lzma_filter lzma2 = {LZMA_FILTER_LZMA2, lzma};
  const lzma_filter end = {LZMA_VLI_UNKNOWN, nullptr};
  switch (filter) {
    case kSolidFilterLzma2:
      filters[0] = lzma2;
      filters[1] = end;
      return true;
    case kSolidFilterX86Lzma2:
      // No options: each part's addresses count from its own first byte,
      // as each part is encoded on its own.
      filters[0] = {LZMA_FILTER_X86, nullptr};
      filters[1] = lzma2;
      filters[2] = end;
      return true;
    default:
      return false;
  }
}

bool DecodeSolidBlock(host::File& in, std::uint64_t packedSize, std::size_t size, ByteBuffer* out,
                      std::string* problem) {
  const auto refuse = [&](const char* why) {
    *problem = std::string("its packed local header copies and tail ") + why;
    return false;
  };
  LzmaDecoder decoder;
  lzma_options_lzma options{};
  // A raw LZMA2 stream does not carry its dictionary size, so it is worked out from the unpacked
  // size.
  options.dict_size = SolidPackedDictionary(size);
  lzma_filter filters[3];
  SolidFilterChain(kSolidFilterLzma2, &options, filters);
  if (lzma_raw_decoder(&decoder.stream, filters) != LZMA_OK) return refuse("cannot be decoded (not enough memory)");
  ScratchBuffer input(static_cast<std::size_t>(std::min<std::uint64_t>(packedSize, kInputBlock)));
  lzma_stream& s = decoder.stream;
  out->clear();
  // One byte of room past the declared size: a block that fills it decodes
  // to more than the header says.
  std::uint8_t extra = 0;
  bool pastEnd = false;
  std::uint64_t left = packedSize;
  for (;;) {
    if (s.avail_in == 0 && left > 0) {
      const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kInputBlock));
      // A read may give fewer bytes than asked; the block is filled before decoding goes on.
      for (std::size_t done = 0; done < want;) {
        const std::int64_t n = in.Read(input.data() + done, want - done);
        if (n <= 0) return refuse("cannot be read");
        done += static_cast<std::size_t>(n);
      }
      left -= want;
      s.next_in = reinterpret_cast<const std::uint8_t*>(input.data());
      s.avail_in = want;
    }
    if (s.avail_out == 0 && out->size() < size) {
      // Room for as many bytes again as have come out, up to the size
      // declared.
      const std::size_t had = out->size();
      // For a size of 300000 the buffer grows to 65536, 131072, 262144, then 300000.
      out->resize(had + std::min(size - had, std::max<std::size_t>(had, kInputBlock)));
      s.next_out = reinterpret_cast<std::uint8_t*>(out->data() + had);
      s.avail_out = out->size() - had;
    } else if (s.avail_out == 0 && !pastEnd) {
      pastEnd = true;
      s.next_out = &extra;
      s.avail_out = 1;
    }
    const std::size_t room = s.avail_out;
    const lzma_ret ret = lzma_code(&s, LZMA_RUN);
    // Tested before the return code, so an extra byte is refused even when the stream ends with
    // it.
    if (pastEnd && s.avail_out == 0) return refuse("decode to more than the header says");
    if (ret == LZMA_STREAM_END) {
      if (!pastEnd && (s.avail_out != 0 || out->size() < size))
        return refuse("decode to fewer bytes than the header says");
      if (s.avail_in != 0 || left != 0) return refuse("end before their packed bytes do");
      return true;
    }
    if (ret != LZMA_OK) return refuse("are damaged");
    // No input is left and nothing came out although there was room, so another turn could not
    // progress.
    if (s.avail_out == room && s.avail_in == 0 && left == 0) return refuse("are cut short");
  }
}

}  // namespace sfx::unzip
