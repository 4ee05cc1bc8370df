// Arbitrary bytes as the installer's own file: finding the package in it and
// loading that package must never read outside the bytes or crash.
#include <cstddef>
#include <cstdint>
#include <variant>

#include "app/integrity_text.h"
#include "app/overlay_locator.h"
#include "app/package_loader.h"
#include "app/package_tags.h"
#include "app/section_reader.h"
#include "app/tag_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const sfx::ByteView file(reinterpret_cast<const char*>(data), size);
  const auto package = sfx::FindPackage(file);
  const auto loaded = sfx::LoadPackage(package.value_or(sfx::ByteView{}), "setup.exe");
  if (const auto* s = std::get_if<sfx::PackageSettings>(&loaded)) {
    // Views must lie inside the input.
    if (!s->archive.empty() && (s->archive.data() < file.data() || s->archive.data() + s->archive.size() > file.data() + size))
      __builtin_trap();
  }
  // Loading hashes the install data in its one pass; the text must be the
  // one of the plain section.
  if (const auto* e = std::get_if<sfx::LoadError>(&loaded); e && e->message.size() > 64) {
    const sfx::ByteView block = package.value_or(sfx::ByteView{});
    const auto plain = sfx::SectionBetween(block, sfx::tags::kInstallDataStart, sfx::tags::kInstallDataEnd);
    const std::string text = sfx::ComputeIntegrityText(plain);
    if (e->message.compare(11, 54, text) != 0 && e->message.find(text) == std::string::npos) __builtin_trap();
  }
  // The one-pass index answers exactly as plain searches do.
  const sfx::TagIndex index(file);
  const sfx::ByteView within = file.substr(size / 3, size / 2);
  if (index.SectionBetween(within, sfx::tags::kArchiveStart, sfx::tags::kArchiveEnd) !=
          sfx::SectionBetween(within, sfx::tags::kArchiveStart, sfx::tags::kArchiveEnd) ||
      index.SectionBetween(file, sfx::tags::kIconStart, sfx::tags::kCoverEnd) !=
          sfx::SectionBetween(file, sfx::tags::kIconStart, sfx::tags::kCoverEnd))
    __builtin_trap();
  return 0;
}
