// Arbitrary bytes as the installer's own file: finding the package in it and
// loading that package must never read outside the bytes or crash.
#include <cstddef>
#include <cstdint>
#include <variant>

#include "app/overlay_locator.h"
#include "app/package_loader.h"
#include "app/section_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const sfx::ByteView file(reinterpret_cast<const char*>(data), size);
  const auto package = sfx::FindPackage(file);
  const auto loaded = sfx::LoadPackage(package.value_or(sfx::ByteView{}), "setup.exe");
  if (const auto* s = std::get_if<sfx::PackageSettings>(&loaded)) {
    // Views must lie inside the input.
    if (!s->archive.empty() && (s->archive.data() < file.data() || s->archive.data() + s->archive.size() > file.data() + size))
      __builtin_trap();
  }
  // Reading sections straight from the bytes, whatever they hold.
  (void)sfx::ReadPackage(file);
  return 0;
}
