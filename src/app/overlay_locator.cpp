/*
 * Finds the package bytes in a file held in memory. For an executable it walks the PE headers to
 * the end of the sections' raw data and reads the block there; other files are read as a block
 * from their first byte. Failed checks come out as nullopt.
 */
#include "app/overlay_locator.h"

#include <algorithm>
#include <cstdint>

namespace sfx {
namespace {

constexpr std::size_t kDosHeaderSize = 0x40;
constexpr std::size_t kNewHeaderOffsetField = 0x3C;
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;

// Subtracts instead of testing at + size, a sum that could wrap around for large values and pass.
bool Fits(ByteView b, std::uint64_t at, std::uint64_t size) { return at <= b.size() && size <= b.size() - at; }

}  // namespace

std::optional<std::size_t> OverlayOffset(ByteView image) {
  if (!Fits(image, 0, kDosHeaderSize) || image.substr(0, 2) != "MZ") return std::nullopt;
  const std::uint64_t pe = ReadLe32(image, kNewHeaderOffsetField);
  if (!Fits(image, pe, 4 + kCoffHeaderSize) || image.substr(pe, 4) != ByteView("PE\0\0", 4)) return std::nullopt;
  const std::uint64_t coff = pe + 4;
  const unsigned sections = ReadLe16(image, coff + 2);
  const std::uint64_t optionalSize = ReadLe16(image, coff + 16);
  const std::uint64_t table = coff + kCoffHeaderSize + optionalSize;
  if (sections == 0 || !Fits(image, table, sections * kSectionHeaderSize)) return std::nullopt;
  std::uint64_t end = 0;
  for (unsigned i = 0; i < sections; ++i) {
    const std::uint64_t h = table + i * kSectionHeaderSize;
    const std::uint64_t rawSize = ReadLe32(image, h + 16);
    const std::uint64_t rawPointer = ReadLe32(image, h + 20);
    if (rawSize == 0) continue;  // uninitialised data has no bytes in the file
    // A section that claims bytes the file does not have means a truncated
    // or hostile image, not an installer.
    if (!Fits(image, rawPointer, rawSize)) return std::nullopt;
    // The largest end counts, not the last entry's: sections at 0x400 + 0x200 and 0x600 + 0x800
    // give 0xE00 in either table order.
    end = std::max(end, rawPointer + rawSize);
  }
  if (end == 0) return std::nullopt;
  return static_cast<std::size_t>(end);
}

std::optional<ByteView> BlockAt(ByteView file, std::size_t at) {
  if (!Fits(file, at, 8) || ReadLe32(file, at) != 1) return std::nullopt;
  const std::uint64_t length = ReadLe32(file, at + 4);
  if (!Fits(file, at + 8, length)) return std::nullopt;
  // With `at` 100 and length 50 the view covers bytes 108 to 157.
  return file.substr(at + 8, length);
}

std::optional<ByteView> FindPackage(ByteView file) {
  if (file.substr(0, 2) == "MZ") {
    const auto offset = OverlayOffset(file);
    // No second try as a bare block: that would have to begin with the count 1, not with MZ.
    if (!offset) return std::nullopt;
    return BlockAt(file, *offset);
  }
  return BlockAt(file, 0);
}

}  // namespace sfx
