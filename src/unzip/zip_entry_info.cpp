/*
 * Decides whether an entry is a folder, and overlays an entry's times with those of its extended
 * timestamp, converting each from Unix seconds through calendar form to a file time.
 */
#include "unzip/zip_entry_info.h"

#include "unzip/file_times.h"
#include "zip/entry_attributes.h"
#include "zip/entry_name.h"
#include "zip/extra_field.h"

namespace sfx::unzip {

// The format room's attribute bits are Windows's own values.
static_assert(zip::kAttrReadOnly == host::kAttrReadOnly && zip::kAttrHidden == host::kAttrHidden &&
              zip::kAttrSystem == host::kAttrSystem && zip::kAttrDirectory == host::kAttrDirectory &&
              zip::kAttrArchive == host::kAttrArchive && zip::kAttrNormal == host::kAttrNormal);

bool IsFolderEntry(std::string_view name, std::uint32_t attributes) {
  return (attributes & host::kAttrDirectory) || zip::NamesFolder(name);
}

void ApplyExtendedTimestamp(ByteView extra, ZipEntryInfo& info) {
  const auto times = zip::ReadExtendedTimestamp(extra);
  if (!times) return;
  // The pairs hold references, so assigning to `target` below changes `info` itself.
  const std::pair<const std::optional<std::int32_t>&, host::FileTime&> slots[] = {
      {times->modified, info.writeTime}, {times->accessed, info.accessTime}, {times->created, info.creationTime}};
  for (const auto& [seconds, target] : slots) {
    // This asks whether the time is present, not whether it is nonzero: a stored 0 is still
    // converted.
    if (!seconds) continue;
    if (auto t = CalendarToFileTime(UnixTimeToCalendar(*seconds))) target = *t;
  }
}

}  // namespace sfx::unzip
