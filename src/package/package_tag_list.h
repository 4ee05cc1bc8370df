#pragma once
// Every tag of the package format, for code that must know them all: the
// install data's, the integrity text's and the archive's, then each field's
// in the stored order.
#include <array>
#include <cstddef>
#include <string_view>

#include "package/package_fields.h"
#include "package/package_tags.h"

namespace sfx::package::tags {

inline constexpr std::array<std::string_view, 6 + 2 * kFields.size()> kAll = [] {
  std::array<std::string_view, 6 + 2 * kFields.size()> all{kInstallDataStart, kInstallDataEnd, kIntegrityStart,
                                                           kIntegrityEnd,     kArchiveStart,   kArchiveEnd};
  std::size_t at = 6;
  for (const PackageField& f : kFields) {
    all[at++] = f.startTag;
    all[at++] = f.endTag;
  }
  return all;
}();

}  // namespace sfx::package::tags
