#include "unzip/zip_entry_info.h"

#include <algorithm>

#include "unzip/entry_name.h"
#include "unzip/file_times.h"

namespace sfx::unzip {

std::uint32_t AttributesFromExternal(std::uint32_t x) {
  std::uint32_t a = host::kAttrNormal;
  if (x & 0x40000000u || x & 0x10u) a |= host::kAttrDirectory;
  if (x & 0x20u) a |= host::kAttrArchive;
  if (x & 0x02u) a |= host::kAttrHidden;
  if (!(x & 0x00800000u) || x & 0x01u) a |= host::kAttrReadOnly;
  if (x & 0x04u) a |= host::kAttrSystem;
  return a;
}

bool IsFolderEntry(std::string_view name, std::uint32_t attributes) {
  return (attributes & host::kAttrDirectory) || NamesFolder(name);
}

void ApplyExtendedTimestamp(ByteView extra, ZipEntryInfo& info) {
  const std::size_t n = extra.size();
  if (n <= 4) return;
  std::size_t p = 0;
  for (;;) {
    const std::size_t size = text::ReadLe16(extra, p + 2);
    if (extra[p] == 'U' && extra[p + 1] == 'T') {
      // The block ends where its size says, or at the end of the field.
      const std::size_t end = std::min(n, p + 4 + size);
      std::size_t at = p + 4;
      if (at >= end) return;
      const auto flags = static_cast<unsigned char>(extra[at++]);
      host::FileTime* targets[] = {&info.writeTime, &info.accessTime, &info.creationTime};
      for (int bit = 0; bit < 3; ++bit) {
        if (!(flags & (1u << bit))) continue;
        if (at + 4 > end) return;
        const auto seconds = static_cast<std::int32_t>(text::ReadLe32(extra, at));
        at += 4;
        if (auto t = CalendarToFileTime(UnixTimeToCalendar(seconds))) *targets[bit] = *t;
      }
      return;
    }
    p += 4 + size;
    if (!(p + 4 < n)) return;
  }
}

}  // namespace sfx::unzip
