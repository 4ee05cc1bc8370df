// Arbitrary bytes as the installer's own file: finding the package in it and
// loading that package must never read outside the bytes or crash.
#include <cstddef>
#include <cstdint>
#include <variant>

#include "package/integrity_text.h"
#include "package/overlay_locator.h"
#include "package/package_loader.h"
#include "package/package_tags.h"
#include "package/section_reader.h"
#include "package/tag_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const sfx::ByteView file(reinterpret_cast<const char*>(data), size);
  const auto package = sfx::package::FindPackage(file);
  const auto loaded = sfx::package::LoadPackage(package.value_or(sfx::ByteView{}), "setup.exe");
  if (const auto* s = std::get_if<sfx::package::PackageSettings>(&loaded)) {
    // The archive must lie inside the package.
    if (s->archive.end() > package.value_or(sfx::ByteView{}).size()) __builtin_trap();
  }
  // Loading hashes the install data in its one pass; the text must be the
  // one of the plain section.
  if (const auto* e = std::get_if<sfx::package::LoadError>(&loaded); e && e->message.size() > 64) {
    const sfx::ByteView block = package.value_or(sfx::ByteView{});
    const auto plain = sfx::package::SectionBetween(block, sfx::package::tags::kInstallDataStart, sfx::package::tags::kInstallDataEnd);
    const std::string text = sfx::package::ComputeIntegrityText(plain);
    if (e->message.compare(11, 54, text) != 0 && e->message.find(text) == std::string::npos) __builtin_trap();
  }
  // The one-pass index answers exactly as plain searches do, in windows
  // small enough that tags straddle their edges.
  sfx::package::MemoryImageSource image(file, 23 + size % 41);
  const sfx::package::TagIndex index(image, {0, size});
  const sfx::package::ImageRange within{size / 3, size / 2};
  const auto section = [&](sfx::package::ImageRange in, sfx::ByteView start, sfx::ByteView end) {
    return sfx::package::Slice(file, index.SectionBetween(in, start, end));
  };
  if (section(within, sfx::package::tags::kArchiveStart, sfx::package::tags::kArchiveEnd) !=
          sfx::package::SectionBetween(sfx::package::Slice(file, within), sfx::package::tags::kArchiveStart, sfx::package::tags::kArchiveEnd) ||
      section({0, size}, sfx::package::tags::kIconStart, sfx::package::tags::kCoverEnd) !=
          sfx::package::SectionBetween(file, sfx::package::tags::kIconStart, sfx::package::tags::kCoverEnd))
    __builtin_trap();
  return 0;
}
