#pragma once
// Byte sequences with an explicit length that may hold zero bytes.
//
// ByteView does not own its bytes: package sections are views into the
// installer's own mapped file, so a 300 MB archive is never copied.
// ByteBuffer owns its bytes, for the few places that must build data.
#include <cstdint>
#include <string>
#include <string_view>

namespace sfx::text {

using ByteView = std::string_view;
using ByteBuffer = std::string;

inline std::uint32_t ReadLe32(ByteView b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

inline std::uint16_t ReadLe16(ByteView b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

inline void AppendLe32(ByteBuffer& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void AppendLe16(ByteBuffer& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

}  // namespace sfx::text

namespace sfx {
// Every room passes bytes around; the names are the text room's, spoken
// everywhere without its prefix.
using text::ByteBuffer;
using text::ByteView;
}  // namespace sfx
