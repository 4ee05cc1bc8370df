#pragma once
// The smallest PE image the installer's overlay locator accepts, for tests
// that need a stub or an image around a package: DOS header, "PE\0\0", a
// COFF header without optional header, the section table, then zeros up to
// `fileSize`.
#include <cstdint>
#include <string>
#include <vector>

namespace sfx::testing {

struct PeSection {
  std::uint32_t rawSize;
  std::uint32_t rawPointer;
};

inline std::string MinimalPe(const std::vector<PeSection>& sections, std::size_t fileSize,
                             std::uint16_t machine = 0x14C) {
  std::string b(0x40, '\0');
  b[0] = 'M';
  b[1] = 'Z';
  b[0x3C] = 0x40;
  b += std::string("PE\0\0", 4);
  std::string coff(20, '\0');
  coff[0] = static_cast<char>(machine & 0xFF);
  coff[1] = static_cast<char>(machine >> 8);
  coff[2] = static_cast<char>(sections.size());
  b += coff;
  for (const PeSection& s : sections) {
    std::string header(40, '\0');
    for (int i = 0; i < 4; ++i) {
      header[16 + i] = static_cast<char>(s.rawSize >> (8 * i));
      header[20 + i] = static_cast<char>(s.rawPointer >> (8 * i));
    }
    b += header;
  }
  if (b.size() < fileSize) b.resize(fileSize, '\0');
  return b;
}

}  // namespace sfx::testing
