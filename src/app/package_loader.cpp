#include "app/package_loader.h"

#include "app/integrity_text.h"
#include "app/md5.h"
#include "app/package_tags.h"
#include "app/package_texts.h"
#include "app/tag_index.h"

namespace sfx {

std::variant<PackageSettings, LoadError> LoadPackage(ByteView block, const AnsiText& exeName) {
  // The install data is hashed in the same single pass that finds the tags.
  Md5 digest;
  const TagIndex index(block, digest);
  const AnsiText stored = text::FromBuffer(index.SectionBetween(block, tags::kIntegrityStart, tags::kIntegrityEnd));
  const ByteView installData = index.SectionBetween(block, tags::kInstallDataStart, tags::kInstallDataEnd);
  const AnsiText computed = IntegrityTextFromDigest(installData.empty() ? Md5Hex({}) : digest.FinishHex());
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
