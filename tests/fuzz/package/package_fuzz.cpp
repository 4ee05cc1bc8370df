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

namespace sfx::package {
namespace {

void Check(ByteView file) {
  const std::size_t size = file.size();
  const auto package = FindPackage(file);
  const auto loaded = LoadPackage(package.value_or(ByteView{}), "setup.exe");
  if (const auto* s = std::get_if<PackageSettings>(&loaded)) {
    // The archive must lie inside the package.
    if (s->archive.end() > package.value_or(ByteView{}).size()) __builtin_trap();
  }
  // Loading hashes the install data in its one pass; the text must be the
  // one of the plain section.
  if (const auto* e = std::get_if<LoadError>(&loaded); e && e->message.size() > 64) {
    const ByteView block = package.value_or(ByteView{});
    const auto plain = SectionBetween(block, tags::kInstallDataStart, tags::kInstallDataEnd);
    const std::string text = ComputeIntegrityText(plain);
    if (e->message.compare(11, 54, text) != 0 && e->message.find(text) == std::string::npos) __builtin_trap();
  }
  // The one-pass index answers exactly as plain searches do, in windows
  // small enough that tags straddle their edges.
  MemoryImageSource image(file, 23 + size % 41);
  const TagIndex index(image, {0, size});
  const ImageRange within{size / 3, size / 2};
  const auto section = [&](ImageRange in, ByteView start, ByteView end) {
    return Slice(file, index.SectionBetween(in, start, end));
  };
  if (section(within, tags::kArchiveStart, tags::kArchiveEnd) !=
          SectionBetween(Slice(file, within), tags::kArchiveStart, tags::kArchiveEnd) ||
      section({0, size}, tags::kIconStart, tags::kCoverEnd) !=
          SectionBetween(file, tags::kIconStart, tags::kCoverEnd))
    __builtin_trap();
}

}  // namespace
}  // namespace sfx::package

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sfx::package::Check(sfx::ByteView(reinterpret_cast<const char*>(data), size));
  return 0;
}
