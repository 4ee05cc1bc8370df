/*
 * Picks one image out of an icon or cursor file and reads its size from the image's own header.
 * SelectIconImage checks the header and directory length, chooses an entry, checks that its bytes
 * lie inside the file, then reads them as PNG or bitmap. The result is a view into `file`, which
 * must outlive it.
 */
#include "ui/icon_file.h"

#include <cstdint>

namespace sfx::ui {

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

std::uint32_t ReadBe32(ByteView b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

}  // namespace

// Data shorter than 8 bytes gives a shorter substr and compares unequal.
bool IsPngImage(ByteView image) { return image.substr(0, 8) == ByteView(kPngSignature, 8); }

std::optional<IconImage> SelectIconImage(ByteView file, int width) {
  if (file.size() < kHeaderSize) return std::nullopt;
  const std::uint16_t type = text::ReadLe16(file, 2);
  const std::uint16_t count = text::ReadLe16(file, 4);
  if (text::ReadLe16(file, 0) != 0 || (type != 1 && type != 2) || count < 1) return std::nullopt;
  if (file.size() < kHeaderSize + std::size_t{count} * kEntrySize) return std::nullopt;

  // The fallback, kept when the loop finds no match; `count` is at least 1 here.
  std::size_t chosen = kHeaderSize + (std::size_t{count} - 1) * kEntrySize;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kHeaderSize + i * kEntrySize;
    const int entryWidth = static_cast<unsigned char>(file[entry]);
    const int colours = static_cast<unsigned char>(file[entry + 2]);
    if (entryWidth == width && colours >= 16) {
      chosen = entry;
      break;
    }
  }

  const std::uint64_t size = text::ReadLe32(file, chosen + 8);
  const std::uint64_t offset = text::ReadLe32(file, chosen + 12);
  // Testing the offset first keeps the subtraction from wrapping: in a 1000-byte file, offset 900
  // allows a size of up to 100.
  if (offset > file.size() || size > file.size() - offset) return std::nullopt;
  IconImage image;
  image.data = file.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
  if (image.data.size() >= 24 && IsPngImage(image.data)) {
    // A PNG-compressed image has no bitmap header; its size is in IHDR and
    // its height is not doubled for a mask.
    image.isPng = true;
    // The width follows the 8-byte signature and the chunk's 4-byte length and 4-byte type, hence
    // offset 16.
    const std::uint32_t w = ReadBe32(image.data, 16);
    const std::uint32_t h = ReadBe32(image.data, 20);
    if (w == 0 || h == 0 || w > 0x7FFF || h > 0x7FFF) return std::nullopt;
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
  } else {
    if (image.data.size() < kInfoHeaderSize || text::ReadLe32(image.data, 0) < kInfoHeaderSize) {
      return std::nullopt;
    }
    image.width = static_cast<std::int32_t>(text::ReadLe32(image.data, 4));
    // The stored height covers the colour rows and the mask: 64 means an icon 32 high.
    image.height = static_cast<std::int32_t>(text::ReadLe32(image.data, 8)) / 2;
  }
  // Within bounds on both paths, which have checked for at least 24 or 40 bytes.
  image.bitCount = text::ReadLe16(image.data, 14);
  return image;
}

}  // namespace sfx::ui
