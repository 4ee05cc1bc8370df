#pragma once
// Writing packages: the packer's side of the format, kept beside the reader
// so that the two cannot drift apart.
#include "app/package_settings.h"

namespace sfx {

// The install data with every section, in the stored order.
ByteBuffer BuildInstallData(const PackageSettings& settings);

// The whole package: install data and its integrity section.
ByteBuffer BuildPackage(const PackageSettings& settings);

// The block appended to the stub: count 1, length, the package.
ByteBuffer WrapBlock(ByteView package);

}  // namespace sfx
