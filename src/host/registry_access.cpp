/*
 * Picks the registry access mask; on 32-bit systems the use changes nothing.
 */
#include "host/registry.h"

namespace sfx::host {

std::uint32_t RegistryAccess(RegistryUse use, bool native64Bit) {
  if (!native64Bit) return kKeyRead;
  return use == RegistryUse::kExistence ? kKeyReadIn64BitView : kKeyQueryValueIn64BitView;
}

}  // namespace sfx::host
