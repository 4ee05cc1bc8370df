/*
 * Walks a PE image from its DOS header to the section table and then down the resource tree to one
 * resource's bytes. FindResource reads the headers, FileOffset turns relative addresses into file
 * offsets, and Entry looks up one level of the tree. A failed check anywhere ends the search with
 * nullopt.
 */
#include "pe_resources.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sfx::packer {
namespace {

struct Section {
  std::uint32_t address, virtualSize, rawSize, rawOffset;
};

// Compares by subtraction, because at + size could wrap around for huge values and seem to fit.
bool Fits(ByteView image, std::size_t at, std::size_t size) { return at <= image.size() && size <= image.size() - at; }

// The file offset of `size` bytes at relative address `rva`, all inside the
// raw data of one section.
std::optional<std::size_t> FileOffset(ByteView image, const std::vector<Section>& sections, std::uint32_t rva,
                                      std::size_t size) {
  for (const Section& s : sections) {
    // Only bytes that are both mapped and in the file count: virtual size 0x1200 with raw size
    // 0x1000 gives 0x1000. A virtual size of zero falls back to the raw size.
    const std::uint64_t extent = std::min(s.virtualSize ? s.virtualSize : s.rawSize, s.rawSize);
    if (rva < s.address || rva - s.address >= extent || size > extent - (rva - s.address)) continue;
    // With a section at address 0x3000 and raw offset 0x1800, rva 0x3010 lies at file offset
    // 0x1810.
    const std::size_t at = std::size_t{s.rawOffset} + (rva - s.address);
    if (Fits(image, at, size)) return at;
  }
  return std::nullopt;
}

// The target of the entry with numeric name `id` in the resource directory
// at `dir` (offsets relative to the resource section's start `base`); with
// `first`, the first entry whatever its name (the first language).
std::optional<std::uint32_t> Entry(ByteView image, std::size_t base, std::size_t dir, std::optional<unsigned> id) {
  if (!Fits(image, base + dir, 16)) return std::nullopt;
  const std::size_t named = text::ReadLe16(image, base + dir + 12);
  const std::size_t ids = text::ReadLe16(image, base + dir + 14);
  // Entries named by string come before the numbered ones, and both kinds are 8 bytes, so one loop
  // covers them.
  for (std::size_t i = 0; i < named + ids; ++i) {
    const std::size_t at = base + dir + 16 + 8 * i;
    if (!Fits(image, at, 8)) return std::nullopt;
    const std::uint32_t name = text::ReadLe32(image, at);
    // A set high bit in the name marks a string name, which can't match a number. The target is
    // returned with its own high bit for the caller to test.
    if (!id || (!(name & 0x80000000u) && name == *id)) return text::ReadLe32(image, at + 4);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ResourceSpan> FindResource(ByteView image, unsigned type, unsigned id) {
  if (!Fits(image, 0, 0x40) || image.substr(0, 2) != "MZ") return std::nullopt;
  const std::size_t pe = text::ReadLe32(image, 0x3C);
  // The explicit length is needed because the signature contains zero bytes, where a plain literal
  // would end.
  if (!Fits(image, pe, 24) || image.substr(pe, 4) != ByteView("PE\0\0", 4)) return std::nullopt;
  const std::size_t sectionCount = text::ReadLe16(image, pe + 6);
  const std::size_t optionalSize = text::ReadLe16(image, pe + 20);
  const std::size_t opt = pe + 24;
  if (!Fits(image, opt, 2)) return std::nullopt;
  const unsigned magic = text::ReadLe16(image, opt);
  // The data directories start at 96 in a PE32 optional header and at 112 in a PE32+ one; the 4
  // bytes before them hold their count.
  const std::size_t directories = magic == 0x10B ? opt + 96 : magic == 0x20B ? opt + 112 : 0;
  if (directories == 0 || !Fits(image, directories - 4, 4)) return std::nullopt;
  // Resources are the third directory, 16 bytes in, so a count below 3 means there are none.
  if (text::ReadLe32(image, directories - 4) < 3 || !Fits(image, directories + 16, 8)) return std::nullopt;
  const std::uint32_t resourceRva = text::ReadLe32(image, directories + 16);
  const std::uint32_t resourceSize = text::ReadLe32(image, directories + 20);
  std::vector<Section> sections;
  const std::size_t table = opt + optionalSize;
  for (std::size_t i = 0; i < sectionCount; ++i) {
    const std::size_t at = table + 40 * i;
    if (!Fits(image, at, 40)) return std::nullopt;
    sections.push_back({text::ReadLe32(image, at + 12), text::ReadLe32(image, at + 8), text::ReadLe32(image, at + 16),
                        text::ReadLe32(image, at + 20)});
  }
  if (resourceRva == 0 || resourceSize < 16) return std::nullopt;
  const auto base = FileOffset(image, sections, resourceRva, resourceSize);
  if (!base) return std::nullopt;
  // Three levels, each a subdirectory but the last: type, name, language.
  const ByteView resources = image.substr(0, *base + resourceSize);
  const auto byType = Entry(resources, *base, 0, type);
  if (!byType || !(*byType & 0x80000000u)) return std::nullopt;
  const auto byName = Entry(resources, *base, *byType & 0x7FFFFFFFu, id);
  if (!byName || !(*byName & 0x80000000u)) return std::nullopt;
  const auto byLanguage = Entry(resources, *base, *byName & 0x7FFFFFFFu, std::nullopt);
  if (!byLanguage || (*byLanguage & 0x80000000u) || !Fits(resources, *base + *byLanguage, 16)) return std::nullopt;
  // Unlike the tree's offsets, which count from the base, this is an address relative to the
  // image, so it goes through the sections again.
  const std::uint32_t dataRva = text::ReadLe32(resources, *base + *byLanguage);
  const std::uint32_t dataSize = text::ReadLe32(resources, *base + *byLanguage + 4);
  const auto data = FileOffset(image, sections, dataRva, dataSize);
  if (!data) return std::nullopt;
  return ResourceSpan{*data, dataSize};
}

}  // namespace sfx::packer
