#include "package/package_loader.h"

#include "package/image_reader.h"
#include "package/integrity_text.h"
#include "package/md5.h"
#include "package/package_tags.h"
#include "package/package_texts.h"
#include "package/tag_index.h"
#include "text/shown_text_limits.h"

namespace sfx::package {
namespace {

PackageCheck CheckIndexed(ImageSource& image, const TagIndex& index, ImageRange block, Md5& digest) {
  PackageCheck check;
  check.readable = index.complete();
  const auto stored = CopyTextRange(image, index.SectionBetween(block, tags::kIntegrityStart, tags::kIntegrityEnd));
  check.readable = check.readable && stored.has_value();
  check.stored = stored.value_or(AnsiText());
  check.installData = index.SectionBetween(block, tags::kInstallDataStart, tags::kInstallDataEnd);
  check.computed = IntegrityTextFromDigest(check.installData.empty() ? Md5Hex({}) : digest.FinishHex());
  return check;
}

}  // namespace

PackageCheck CheckPackage(ImageSource& image, ImageRange block, std::optional<PackageSettings>* settings) {
  Md5 digest;
  const TagIndex index(image, block, digest);
  PackageCheck check = CheckIndexed(image, index, block, digest);
  if (settings) *settings = ReadPackage(check.installData, index);
  return check;
}

std::variant<PackageSettings, LoadError> LoadPackage(ImageSource& image, ImageRange block, const AnsiText& exeName) {
  // The install data is hashed in the same single pass that finds the tags.
  Md5 digest;
  const TagIndex index(image, block, digest);
  const PackageCheck check = CheckIndexed(image, index, block, digest);
  const AnsiText title(texts::kLoadErrorTitle);
  const LoadError damaged{exeName + "\r\n" + check.computed + AnsiText(texts::kIntegrityRefusal), title};
  // The integrity check comes first, so a damaged package is named as such
  // even when its archive is missing too. Bytes that could not be read
  // cannot be vouched for either.
  if (!check.readable || check.computed != check.stored) return damaged;
  // ReadPackage reads the archive first; its emptiness is the second check.
  // A package carries the archive or the solid archive: with neither there
  // is nothing to install, and with both no telling which is meant.
  auto settings = ReadPackage(check.installData, index);
  if (!settings) return damaged;
  if (settings->archive.empty() == settings->solidArchive.empty())
    return LoadError{exeName + AnsiText(texts::kArchiveRefusal), title};
  // A page text too large for the x86 installer's address space to hold in
  // all its forms would leave the installer hanging with no window, so it
  // is refused as plainly as damage is. Long lines are no reason: the
  // window breaks them in what it shows.
  if (!text::FitsShownText(text::MeasureText(settings->licenceText)) ||
      !text::FitsShownText(text::MeasureText(settings->installText)))
    return LoadError{exeName + AnsiText(texts::kTextTooLongRefusal), title};
  return std::move(*settings);
}

std::variant<PackageSettings, LoadError> LoadPackage(ByteView block, const AnsiText& exeName) {
  MemoryImageSource image(block);
  return LoadPackage(image, {0, block.size()}, exeName);
}

}  // namespace sfx::package
