#pragma once
// The registry reads of the default-folder lookup, over the registry seam:
// a root given by its small code and a path that names a key, or a key and
// a value.
#include "host/registry.h"
#include "text/ansi_text.h"

namespace sfx::install {

// Root codes: 1 classes root, 2 current config, 3 current user, 4 local
// machine, 5 users; every other code names no root.
inline constexpr int kLocalMachineRoot = 4;

// The part after the last backslash (found at character starts) is the
// value name, the part before it the key path. A path that ends in a
// backslash, or has none, names the key alone: the whole path, unchanged.
host::RegistryPath SplitRegistryPath(const AnsiText& path);

// A key alone: whether it opens. A value: whether it exists with data.
bool RegistryEntryExists(host::Registry& registry, int root, const AnsiText& path);
// The value's raw bytes, empty when it cannot be read.
ByteBuffer ReadRegistryValue(host::Registry& registry, int root, const AnsiText& path);
// Those bytes up to the first zero byte.
AnsiText ReadRegistryText(host::Registry& registry, int root, const AnsiText& path);

}  // namespace sfx::install
