/*
 * Lays a package out as tagged sections and hashes the install data on the way. Head, Archive and
 * Tail share one running digest, so they must run in that order with the archive's bytes in
 * sequence, or the loader refuses the integrity text. WritePackageBlock drives them into a sink,
 * and BuildPackage and BuildInstallData cut their results from its output.
 */
#include "package/package_writer.h"

#include "package/image_reader.h"
#include "package/integrity_text.h"
#include "package/package_fields.h"

namespace sfx::package {
namespace {

// Must equal the length of what IntegrityTextFromDigest returns, because the block's length field
// is written before that text exists.
constexpr std::uint64_t kIntegrityTextSize = 54;


const ArchiveForm& FormOf(bool solid) { return kArchiveForms[solid ? 1 : 0]; }

}  // namespace

std::uint64_t ArchiveOffsetInPackage(bool solid) {
  // Counted from the package, not the block: 10 + 14 = 24 for the archive, 10 + 12 = 22 for the
  // solid form.
  return tags::kInstallDataStart.size() + FormOf(solid).startTag.size();
}

std::uint64_t PackageSize(const PackageSettings& fields, std::uint64_t archiveSize, bool solid) {
  std::uint64_t size = ArchiveOffsetInPackage(solid) + archiveSize + FormOf(solid).endTag.size();
  for (const PackageField& f : kFields) size += f.startTag.size() + (fields.*f.member).size() + f.endTag.size();
  return size + tags::kInstallDataEnd.size() + tags::kIntegrityStart.size() + kIntegrityTextSize +
         tags::kIntegrityEnd.size();
}

ByteBuffer BlockLength(std::uint64_t packageSize) {
  ByteBuffer field;
  text::AppendLe32(field, static_cast<std::uint32_t>(packageSize));
  return field;
}

ByteBuffer PackageBlockWriter::Head(std::uint64_t archiveSize) {
  ByteBuffer head;
  text::AppendLe32(head, 1);
  const bool solid = &form_ == &kArchiveForms[1];
  head.append(BlockLength(PackageSize(fields_, archiveSize, solid)));
  head.append(tags::kInstallDataStart);
  head.append(form_.startTag);
  // Hashing starts after the install data's own start tag, which the loader leaves out of its
  // digest too.
  digest_.Update(form_.startTag);
  return head;
}

void PackageBlockWriter::Archive(ByteView bytes) { digest_.Update(bytes); }

ByteBuffer PackageBlockWriter::Tail(AnsiText* integrity) {
  ByteBuffer tail(form_.endTag);
  for (const PackageField& f : kFields) {
    tail.append(f.startTag);
    tail.append(fields_.*f.member);
    tail.append(f.endTag);
  }
  // Hashed before the install data's end tag is appended, since the loader's digest stops in front
  // of it.
  digest_.Update(tail);
  *integrity = IntegrityTextFromDigest(digest_.FinishHex());
  tail.append(tags::kInstallDataEnd);
  tail.append(tags::kIntegrityStart);
  tail.append(*integrity);
  tail.append(tags::kIntegrityEnd);
  return tail;
}

std::optional<AnsiText> WritePackageBlock(const PackageSettings& fields, ImageSource& archive, ByteSink& out,
                                          bool solid) {
  // Checked before the first write, so an oversized package leaves the sink untouched and
  // BlockLength's 32-bit cast loses nothing.
  if (PackageSize(fields, archive.Size(), solid) > kMaxPackageSize) return std::nullopt;
  PackageBlockWriter writer(fields, solid);
  if (!out.Write(writer.Head(archive.Size()))) return std::nullopt;
  const auto put = [&](ByteView bytes) {
    writer.Archive(bytes);
    return out.Write(bytes);
  };
  if (!ForEachWindow(archive, {0, archive.Size()}, put)) return std::nullopt;
  AnsiText integrity;
  if (!out.Write(writer.Tail(&integrity))) return std::nullopt;
  return integrity;
}

ByteBuffer BuildInstallData(const PackageSettings& fields, ByteView archive) {
  const ByteBuffer package = BuildPackage(fields, archive);
  const std::size_t from = tags::kInstallDataStart.size();
  // With the present tags this is 11 + 12 + 54 + 13 = 90 bytes.
  const std::size_t tail =
      tags::kInstallDataEnd.size() + tags::kIntegrityStart.size() + kIntegrityTextSize + tags::kIntegrityEnd.size();
  return package.substr(from, package.size() - from - tail);
}

ByteBuffer BuildPackage(const PackageSettings& fields, ByteView archive) {
  MemoryImageSource source(archive);
  BufferSink sink;
  WritePackageBlock(fields, source, sink);
  return sink.bytes().substr(8);
}

ByteBuffer WrapBlock(ByteView package) {
  ByteBuffer out;
  out.reserve(package.size() + 8);
  text::AppendLe32(out, 1);
  text::AppendLe32(out, static_cast<std::uint32_t>(package.size()));
  out.append(package);
  return out;
}

}  // namespace sfx::package
