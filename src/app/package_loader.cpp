#include "app/package_loader.h"

#include "app/integrity_text.h"
#include "app/package_tags.h"
#include "app/package_texts.h"
#include "app/tag_index.h"

namespace sfx {

std::variant<PackageSettings, LoadError> LoadPackage(ByteView block, const AnsiText& exeName) {
  const TagIndex index(block);
  const AnsiText stored = text::FromBuffer(index.SectionBetween(block, tags::kIntegrityStart, tags::kIntegrityEnd));
  const ByteView installData = index.SectionBetween(block, tags::kInstallDataStart, tags::kInstallDataEnd);
  const AnsiText computed = ComputeIntegrityText(installData);
  const AnsiText title(package_texts::kLoadErrorTitle);
  // The integrity check comes first, so a damaged package is named as such
  // even when its archive is missing too.
  if (computed != stored) {
    return LoadError{exeName + "\r\n" + computed + AnsiText(package_texts::kIntegrityRefusal), title};
  }
  // ReadPackage reads the archive first; its emptiness is the second check.
  PackageSettings settings = ReadPackage(installData, index);
  if (settings.archive.empty()) return LoadError{exeName + AnsiText(package_texts::kArchiveRefusal), title};
  return settings;
}

}  // namespace sfx
