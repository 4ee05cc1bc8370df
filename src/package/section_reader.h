#pragma once
#include "package/package_settings.h"

namespace sfx::package {

// The bytes between the first start tag and the next end tag after it;
// empty when either is missing. The first occurrence wins, as stored
// packages expect.
ByteView SectionBetween(ByteView buffer, ByteView startTag, ByteView endTag);

// Every install-data section with its default, in the stored field order,
// from install data in memory; the archive's range counts from its start.
PackageSettings ReadPackage(ByteView installData);

}  // namespace sfx::package
