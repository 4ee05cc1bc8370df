#pragma once
// Every tag of the package format, for code that must know them all.
#include <array>
#include <string_view>

#include "package/package_tags.h"

namespace sfx::package::tags {

inline constexpr std::array<std::string_view, 28> kAll = {
    kInstallDataStart, kInstallDataEnd, kIntegrityStart, kIntegrityEnd,
    kArchiveStart, kArchiveEnd, kLicenceTitleStart, kLicenceTitleEnd,
    kLicenceTextStart, kLicenceTextEnd, kInstallTitleStart, kInstallTitleEnd,
    kInstallTextStart, kInstallTextEnd, kIconStart, kIconEnd,
    kCoverStart, kCoverEnd, kRunAfterInstallStart, kRunAfterInstallEnd,
    kProcessesToEndStart, kProcessesToEndEnd, kShortcutSpecStart, kShortcutSpecEnd,
    kSoftwareNameStart, kSoftwareNameEnd, kErrorPageStart, kErrorPageEnd};

}  // namespace sfx::package::tags
