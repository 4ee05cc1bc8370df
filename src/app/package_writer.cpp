/*
 * Writes a package as a byte stream: header, install data between its tags, then the integrity
 * text made from the MD5 of that data. WritePackageBlock does this in one pass, so PackageSize has
 * to work out the length beforehand; both take the fields from FieldsAfterArchive and so agree on
 * them. BuildPackage and BuildInstallData run the same writer into memory and cut out the part
 * they need.
 */
#include "app/package_writer.h"

#include <array>

#include "app/image_reader.h"
#include "app/integrity_text.h"
#include "app/md5.h"
#include "app/package_tags.h"

namespace sfx {
namespace {

// Views only: the settings that the content comes from must outlive the array.
struct Field {
  ByteView start;
  ByteView content;
  ByteView end;
};

// Every install-data section after the archive, in the stored order.
std::array<Field, 11> FieldsAfterArchive(const PackageSettings& s) {
  return {{{tags::kLicenceTitleStart, s.licenceTitle, tags::kLicenceTitleEnd},
           {tags::kLicenceTextStart, s.licenceText, tags::kLicenceTextEnd},
           {tags::kInstallTitleStart, s.installTitle, tags::kInstallTitleEnd},
           {tags::kInstallTextStart, s.installText, tags::kInstallTextEnd},
           {tags::kIconStart, s.icon, tags::kIconEnd},
           {tags::kCoverStart, s.cover, tags::kCoverEnd},
           {tags::kRunAfterInstallStart, s.runAfterInstall, tags::kRunAfterInstallEnd},
           {tags::kProcessesToEndStart, s.processesToEnd, tags::kProcessesToEndEnd},
           {tags::kShortcutSpecStart, s.shortcutSpec, tags::kShortcutSpecEnd},
           {tags::kSoftwareNameStart, s.softwareName, tags::kSoftwareNameEnd},
           {tags::kErrorPageStart, s.errorPage, tags::kErrorPageEnd}}};
}

// Fixed, because the length goes into the header before the text exists; an integrity text of
// another size would make that length wrong.
constexpr std::uint64_t kIntegrityTextSize = 54;

}  // namespace

std::uint64_t ArchiveOffsetInPackage() { return tags::kInstallDataStart.size() + tags::kArchiveStart.size(); }

std::uint64_t PackageSize(const PackageSettings& fields, std::uint64_t archiveSize) {
  std::uint64_t size = ArchiveOffsetInPackage() + archiveSize + tags::kArchiveEnd.size();
  for (const Field& f : FieldsAfterArchive(fields)) size += f.start.size() + f.content.size() + f.end.size();
  return size + tags::kInstallDataEnd.size() + tags::kIntegrityStart.size() + kIntegrityTextSize +
         tags::kIntegrityEnd.size();
}

std::optional<AnsiText> WritePackageBlock(const PackageSettings& fields, ImageSource& archive, ByteSink& out) {
  const std::uint64_t size = PackageSize(fields, archive.Size());
  // Checked before anything is written and before the size is narrowed to 32 bits. Later failures
  // can leave part of the block in `out`.
  if (size > kMaxPackageSize) return std::nullopt;
  ByteBuffer header;
  AppendLe32(header, 1);
  AppendLe32(header, static_cast<std::uint32_t>(size));
  if (!out.Write(header) || !out.Write(tags::kInstallDataStart)) return std::nullopt;
  Md5 digest;
  // Hashes and writes the same bytes. The install data's own start and end tags bypass it, because
  // the loader hashes only what lies between them.
  const auto put = [&](ByteView bytes) {
    digest.Update(bytes);
    return out.Write(bytes);
  };
  if (!put(tags::kArchiveStart) || !ForEachWindow(archive, {0, archive.Size()}, put) || !put(tags::kArchiveEnd))
    return std::nullopt;
  for (const Field& f : FieldsAfterArchive(fields)) {
    if (!put(f.start) || !put(f.content) || !put(f.end)) return std::nullopt;
  }
  const AnsiText integrity = IntegrityTextFromDigest(digest.FinishHex());
  if (!out.Write(tags::kInstallDataEnd) || !out.Write(tags::kIntegrityStart) || !out.Write(integrity) ||
      !out.Write(tags::kIntegrityEnd))
    return std::nullopt;
  return integrity;
}

ByteBuffer BuildInstallData(const PackageSettings& fields, ByteView archive) {
  const ByteBuffer package = BuildPackage(fields, archive);
  const std::size_t from = tags::kInstallDataStart.size();
  const std::size_t tail = tags::kInstallDataEnd.size() + tags::kIntegrityStart.size() + kIntegrityTextSize +
                           tags::kIntegrityEnd.size();
  // What is left is exactly the part that was hashed.
  return package.substr(from, package.size() - from - tail);
}

ByteBuffer BuildPackage(const PackageSettings& fields, ByteView archive) {
  MemoryImageSource source(archive);
  BufferSink sink;
  WritePackageBlock(fields, source, sink);
  // Drops the count and the length, four bytes each; WrapBlock puts the same two in front.
  return sink.bytes().substr(8);
}

ByteBuffer WrapBlock(ByteView package) {
  ByteBuffer out;
  out.reserve(package.size() + 8);
  AppendLe32(out, 1);
  AppendLe32(out, static_cast<std::uint32_t>(package.size()));
  out.append(package);
  return out;
}

}  // namespace sfx
