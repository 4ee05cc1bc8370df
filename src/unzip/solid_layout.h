#pragma once
// The solid form of the software, as a package section holds it: a small
// header and a table of the stream's parts, then a copy of every local
// header inside the stream and the last bytes of a ZIP of stored entries
// (its central directory and end record at least), packed together in one
// small LZMA2 block of their own, then the stream that decodes to every
// byte before those: one or a few independent LZMA2 streams, one after
// another, so that the packer can compress the parts at once, each behind
// the filter the header names. Compressing all files as one stream finds
// what they share; having the directory and the local headers whole in
// memory from the start lets the ordinary ZIP reader walk and count the
// entries while the stream only ever moves forward, once.
//
// The layout before this one kept the copies and the tail plain, with no
// filter; installers built with it are still read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/byte_buffer.h"

namespace sfx::unzip {

// The header's first number: how the rest of the section is laid out. The
// first layout had no local header copies; it is refused by name.
inline constexpr std::uint32_t kSolidLayoutWithoutCopies = 1;
inline constexpr std::uint32_t kSolidLayoutPlainCopies = 2;
inline constexpr std::uint32_t kSolidLayoutPackedCopies = 3;
// The plain-copies header, and this one: that one, then the filter chain
// and the packed copies' and tail's compressed size.
inline constexpr std::size_t kSolidPlainCopiesHeaderSize = 24;
inline constexpr std::size_t kSolidHeaderSize = 32;
// The filter chains a stream may be encoded with: LZMA2 alone, or the x86
// branch converter before it (calls and jumps made absolute, so that the
// same target reads the same wherever it is called from, in 32- and
// 64-bit code alike).
inline constexpr std::uint32_t kSolidFilterLzma2 = 0;
inline constexpr std::uint32_t kSolidFilterX86Lzma2 = 1;
// Each part: the ZIP bytes it decodes to, then its compressed bytes.
inline constexpr std::size_t kSolidPartEntrySize = 8;
inline constexpr std::uint32_t kMaxSolidParts = 64;
// The decoder's memory is its dictionary: a larger one is refused before
// anything is allocated.
inline constexpr std::uint32_t kMaxSolidDictionary = 64u << 20;
inline constexpr std::uint32_t kMinSolidDictionary = 4u << 10;
// The plain tail and the copies are held in memory whole.
inline constexpr std::uint32_t kMaxSolidTail = 64u << 20;
inline constexpr std::uint32_t kMaxSolidCopies = 64u << 20;
// Each copy: where the header lies in the ZIP, its length, then its bytes.
inline constexpr std::size_t kSolidCopyHeadSize = 8;
// A local header: 30 bytes, a name and an extra field of at most 64 KiB each.
inline constexpr std::uint32_t kMaxLocalHeader = 30 + 2 * 0xFFFF;
// The end record is looked for in the last 64 KiB and 22 bytes of the file
// (its size and the longest comment), so those bytes must be plain: the
// stream cannot go back to them.
inline constexpr std::uint32_t kMinSolidTail = 66 << 10;
// The decoded ZIP keeps the 32-bit sizes and offsets of every archive.
inline constexpr std::uint64_t kMaxSolidZip = 0xFFFFFFFFu;

struct SolidLayout {
  std::uint32_t version = kSolidLayoutPackedCopies;
  std::uint32_t dictionary = 0;
  std::uint32_t streamedSize = 0;  // the ZIP's bytes that the stream decodes to
  std::uint32_t tailSize = 0;      // the ZIP's bytes after those, held whole
  std::uint32_t copiesSize = 0;    // the bytes of the local header copies
  std::uint32_t partCount = 0;     // the stream's independent parts
  std::uint32_t filter = kSolidFilterLzma2;
  std::uint32_t packedSize = 0;  // the copies and the tail as packed; 0 when plain

  bool packed() const { return version != kSolidLayoutPlainCopies; }
  std::size_t headerSize() const { return packed() ? kSolidHeaderSize : kSolidPlainCopiesHeaderSize; }
  std::uint64_t zipSize() const { return std::uint64_t{streamedSize} + tailSize; }
  // The copies and the tail, one after the other, as the reader holds them.
  std::uint64_t heldSize() const { return std::uint64_t{copiesSize} + tailSize; }
  // The bytes before the stream: header, part table, copies and tail.
  std::uint64_t plainSize() const {
    return headerSize() + std::uint64_t{partCount} * kSolidPartEntrySize + (packed() ? packedSize : heldSize());
  }
};

// The bytes of header that `version` (the header's first number) has: the
// reader reads this many before it reads the header.
std::size_t SolidHeaderSizeOf(std::uint32_t version);

// The header of a section of `sectionSize` bytes (`header` holds at least
// the bytes its layout has), checked against the limits above and the
// section's size; nullopt with `problem` in words.
std::optional<SolidLayout> ReadSolidLayout(ByteView header, std::uint64_t sectionSize, std::string* problem);

ByteBuffer WriteSolidLayout(const SolidLayout& layout);

// One part of the stream: it decodes to `decodedSize` ZIP bytes from
// `decodedStart` and is `compressedSize` bytes long.
struct SolidPart {
  std::uint32_t decodedSize = 0;
  std::uint32_t compressedSize = 0;
  std::uint64_t decodedStart = 0;
};

// The parts in `table` (the part table after the header): each one not
// empty, together decoding to the stream's ZIP bytes and as long as the
// `streamBytes` left after the plain bytes; empty with `problem` in words
// when they are not.
std::vector<SolidPart> ReadSolidParts(ByteView table, const SolidLayout& layout, std::uint64_t streamBytes,
                                      std::string* problem);

ByteBuffer WriteSolidParts(const std::vector<SolidPart>& parts);

// One local header's plain copy: `length` bytes at `offset` in the ZIP,
// found at `at` in the copies' bytes.
struct SolidCopy {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  std::size_t at = 0;
  std::uint64_t end() const { return std::uint64_t{offset} + length; }
};

// The copies in `copies` (the section's bytes after the header), each wholly
// inside the stream's part of the ZIP, in the ZIP's order and apart; empty
// with `problem` in words when they are not (an empty table is none).
std::vector<SolidCopy> ReadSolidCopies(ByteView copies, const SolidLayout& layout, std::string* problem);

// Appends one copy record to `out`.
void AppendSolidCopy(ByteBuffer& out, std::uint32_t offset, ByteView header);

// Whether the plain tail (`tail`, the last bytes of a ZIP of `zipSize`
// bytes) holds the whole central directory and an end record that agrees
// with it; else why not.
std::string CheckSolidTail(ByteView tail, std::uint64_t zipSize);

// The dictionary the packer gives a stream of `size` bytes: large enough
// to reach back over all of it, at most the limit.
std::uint32_t SolidDictionaryFor(std::uint64_t size);

// The dictionary of the packed copies and tail, for the packer and the
// reader alike: as large as they are, at most 4 MiB (enough to find a
// name's local header copy from its central record for tens of thousands
// of files; a header that claims more allocates no more).
std::uint32_t SolidPackedDictionary(std::uint64_t size);

// The dictionary a decoder needs for a stream of `size` bytes that claims
// `declared`: no more than the stream can reach back over, so a small
// package that claims a large dictionary allocates little (the decoder
// takes at least 4 KiB).
std::uint32_t SolidDecoderDictionary(std::uint32_t declared, std::uint64_t size);

}  // namespace sfx::unzip
