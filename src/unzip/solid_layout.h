#pragma once
// The solid form of the software, as a package section holds it: a small
// header, then the last bytes of a ZIP of stored entries as they are (its
// central directory and end record at least), then one LZMA2 stream that
// decodes to every byte before those. Compressing all files as one stream
// finds what they share; keeping the directory plain lets the ordinary ZIP
// reader walk it while the stream only ever moves forward.
#include <cstdint>
#include <optional>
#include <string>

#include "text/byte_buffer.h"

namespace sfx::unzip {

inline constexpr std::uint32_t kSolidCodecLzma2 = 1;
inline constexpr std::size_t kSolidHeaderSize = 16;
// The decoder's memory is its dictionary: a larger one is refused before
// anything is allocated.
inline constexpr std::uint32_t kMaxSolidDictionary = 64u << 20;
inline constexpr std::uint32_t kMinSolidDictionary = 4u << 10;
// The plain tail is held in memory whole.
inline constexpr std::uint32_t kMaxSolidTail = 64u << 20;
// The end record is looked for in the last 64 KiB and 22 bytes of the file
// (its size and the longest comment), so those bytes must be plain: the
// stream cannot go back to them.
inline constexpr std::uint32_t kMinSolidTail = 66 << 10;
// The decoded ZIP keeps the 32-bit sizes and offsets of every archive.
inline constexpr std::uint64_t kMaxSolidZip = 0xFFFFFFFFu;

struct SolidLayout {
  std::uint32_t codec = kSolidCodecLzma2;
  std::uint32_t dictionary = 0;
  std::uint32_t streamedSize = 0;  // the ZIP's bytes that the stream decodes to
  std::uint32_t tailSize = 0;      // the ZIP's bytes after those, kept plain

  std::uint64_t zipSize() const { return std::uint64_t{streamedSize} + tailSize; }
};

// The header of a section of `sectionSize` bytes, checked against the
// limits above and the section's size; nullopt with `problem` in words.
std::optional<SolidLayout> ReadSolidLayout(ByteView header, std::uint64_t sectionSize, std::string* problem);

ByteBuffer WriteSolidLayout(const SolidLayout& layout);

// Whether the plain tail (`tail`, the last bytes of a ZIP of `zipSize`
// bytes) holds the whole central directory and an end record that agrees
// with it; else why not.
std::string CheckSolidTail(ByteView tail, std::uint64_t zipSize);

// The dictionary the packer gives a stream of `size` bytes: large enough
// to reach back over all of it, at most the limit.
std::uint32_t SolidDictionaryFor(std::uint64_t size);

}  // namespace sfx::unzip
