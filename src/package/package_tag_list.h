#pragma once
// Every tag of the package format, for code that must know them all: the
// install data's, the integrity text's and the archive forms', then each
// field's
// in the stored order.
#include <array>
#include <cstddef>
#include <string_view>

#include "package/package_fields.h"
#include "package/package_tags.h"

namespace sfx::package::tags {

inline constexpr std::size_t kTagCount = 4 + 2 * kArchiveForms.size() + 2 * kFields.size();

inline constexpr std::array<std::string_view, kTagCount> kAll = [] {
  std::array<std::string_view, kTagCount> all{kInstallDataStart, kInstallDataEnd, kIntegrityStart, kIntegrityEnd};
  std::size_t at = 4;
  for (const ArchiveForm& f : kArchiveForms) {
    all[at++] = f.startTag;
    all[at++] = f.endTag;
  }
  for (const PackageField& f : kFields) {
    all[at++] = f.startTag;
    all[at++] = f.endTag;
  }
  return all;
}();

}  // namespace sfx::package::tags
