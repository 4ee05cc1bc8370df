#pragma once
// One ZIP entry as the entry reader describes it.
#include <cstdint>
#include <string_view>

#include "host/file_system.h"
#include "text/ansi_text.h"
#include "text/byte_buffer.h"

namespace sfx::unzip {

struct ZipEntryInfo {
  std::int32_t index = -1;
  // As stored in the central directory, "/" kept; a name the archive flags
  // as UTF-8 is given in code page 936.
  AnsiText name;
  std::uint32_t attributes = host::kAttrNormal;
  host::FileTime accessTime;
  host::FileTime creationTime;
  host::FileTime writeTime;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;
};

// Whether an entry is a folder: its name ends in a separator, or its
// attributes (as AttributesFromExternal gives them) say so.
bool IsFolderEntry(std::string_view name, std::uint32_t attributes);

// Takes the times of the first extended-timestamp ("UT") block of a local
// extra field: its last-write, last-access and creation times replace the
// entry's. A time the block announces but does not hold is not read, and
// one that cannot be converted keeps the DOS-derived time.
void ApplyExtendedTimestamp(ByteView localExtra, ZipEntryInfo& info);

}  // namespace sfx::unzip
