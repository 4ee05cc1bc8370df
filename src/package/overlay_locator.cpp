/*
 * Finds the package block in a file, either behind the last section of a PE executable or at the
 * start of a bare package. FindPackage reads the headers through one view, OverlayOffset works out
 * where the sections' file data ends, and BlockAt checks the block header there. Every offset read
 * from the file is checked against the available size before use.
 */
#include "package/overlay_locator.h"

#include <algorithm>
#include <cstdint>

namespace sfx::package {
namespace {

constexpr std::size_t kDosHeaderSize = 0x40;
constexpr std::size_t kNewHeaderOffsetField = 0x3C;
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
// PE headers lie in the first pages of the file; a section table further
// out than this is no image the packer makes.
constexpr std::uint64_t kHeaderSpan = 64 * 1024;

// Compares by subtraction, because at + size could wrap around.
bool Fits(std::uint64_t total, std::uint64_t at, std::uint64_t size) { return at <= total && size <= total - at; }

// The block is a 32-bit 1, a 32-bit length and the data: at 1000 with length 500 the range is 1008
// to 1508.
std::optional<ImageRange> BlockAt(ImageSource& file, std::uint64_t at) {
  if (!Fits(file.Size(), at, 8)) return std::nullopt;
  const ByteView header = file.View(at, 8);
  if (header.size() != 8 || text::ReadLe32(header, 0) != 1) return std::nullopt;
  const std::uint64_t length = text::ReadLe32(header, 4);
  if (!Fits(file.Size(), at + 8, length)) return std::nullopt;
  return ImageRange{at + 8, length};
}

}  // namespace

std::optional<std::uint64_t> OverlayOffset(ByteView h, std::uint64_t fileSize) {
  if (!Fits(h.size(), 0, kDosHeaderSize) || h.substr(0, 2) != "MZ") return std::nullopt;
  const std::uint64_t pe = text::ReadLe32(h, kNewHeaderOffsetField);
  // The explicit length 4 keeps the two zero bytes in the comparison.
  if (!Fits(h.size(), pe, 4 + kCoffHeaderSize) || h.substr(pe, 4) != ByteView("PE\0\0", 4)) return std::nullopt;
  const std::uint64_t coff = pe + 4;
  const unsigned sections = text::ReadLe16(h, coff + 2);
  const std::uint64_t optionalSize = text::ReadLe16(h, coff + 16);
  const std::uint64_t table = coff + kCoffHeaderSize + optionalSize;
  if (sections == 0 || !Fits(h.size(), table, sections * kSectionHeaderSize)) return std::nullopt;
  std::uint64_t end = 0;
  for (unsigned i = 0; i < sections; ++i) {
    const std::uint64_t at = table + i * kSectionHeaderSize;
    const std::uint64_t rawSize = text::ReadLe32(h, at + 16);
    const std::uint64_t rawPointer = text::ReadLe32(h, at + 20);
    if (rawSize == 0) continue;  // uninitialised data has no bytes in the file
    // A section that claims bytes the file does not have means a truncated
    // or hostile image, not an installer.
    if (!Fits(fileSize, rawPointer, rawSize)) return std::nullopt;
    // Sections need not be in file order, so the furthest end counts: ends of 0xA00 and 0x800 give
    // 0xA00.
    end = std::max(end, rawPointer + rawSize);
  }
  if (end == 0) return std::nullopt;
  return end;
}

std::optional<ImageRange> FindPackage(ImageSource& file) {
  const auto headerSize =
      static_cast<std::size_t>(std::min({file.Size(), kHeaderSpan, static_cast<std::uint64_t>(file.WindowSize())}));
  const ByteView headers = file.View(0, headerSize);
  if (headers.size() != headerSize) return std::nullopt;
  if (headers.substr(0, 2) == "MZ") {
    // Must finish before BlockAt asks for another view, which invalidates headers.
    const auto offset = OverlayOffset(headers, file.Size());
    if (!offset) return std::nullopt;
    return BlockAt(file, *offset);
  }
  return BlockAt(file, 0);
}

std::optional<ByteView> FindPackage(ByteView file) {
  MemoryImageSource source(file);
  const auto range = FindPackage(source);
  if (!range) return std::nullopt;
  // The result points into the caller's bytes and lives only as long as they do.
  return Slice(file, *range);
}

}  // namespace sfx::package
