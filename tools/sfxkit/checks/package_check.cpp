/*
 * Judges a package from three sides: its length fits the format, its settings load back as they
 * were given, and its solid archive would extract. Each check returns an empty string for a pass
 * and otherwise a sentence for the user. The read-back check runs the installer's own locator and
 * loader over the written image instead of trusting the writer. When something differs, Culprit
 * searches the wanted content for the cause, since the field that reads wrongly is often not the
 * one at fault.
 */
#include "package_check.h"

#include <variant>
#include <vector>

#include "package/image_reader.h"
#include "package/overlay_locator.h"
#include "package/package_fields.h"
#include "package/package_loader.h"
#include "package/package_tag_list.h"
#include "package/package_writer.h"
#include "text/codepage.h"
#include "unzip/dry_run_file_system.h"
#include "unzip/extract_all.h"
#include "archive_source.h"

namespace sfx::packer {

std::string CheckPackageSize(std::uint64_t packageSize) {
  if (packageSize <= package::kMaxPackageSize) return {};
  // Rounds up, so that a small excess does not show as 0 MiB: one byte over the limit is reported
  // as 4096 MiB in all and 1 MiB too large.
  const auto mib = [](std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB"; };
  return "the package would be " + std::to_string(packageSize) + " bytes (" + mib(packageSize) +
         "), but an installer stores its package length in 32 bits and so holds at most " +
         std::to_string(package::kMaxPackageSize) + " bytes (4 GiB less one byte); it is " +
         mib(packageSize - package::kMaxPackageSize) +
         " too large: leave files out, compress more (--level 9), or ship the "
         "software as several installers";
}

namespace {

bool Holds(package::ImageSource& image, ByteView pattern) {
  return package::FindInImage(image, pattern, 0, image.Size()).has_value();
}

// The field that really causes a misreading: the first, in package order,
// whose content holds a tag's bytes, else a text with a zero byte.
std::string Culprit(const package::PackageSettings& wanted, package::ImageSource& archive,
                    std::string_view differing) {
  // `differing` only supplies the wording and does not steer the search. It is empty when the
  // package failed to load, as no single field can be named then.
  const std::string misread(differing.empty() ? "the package" : differing);
  // Takes the search as a callable because the archive is looked through as an image and the
  // fields as strings in memory, while both need the same sentence.
  const auto holdsTag = [&](std::string_view field, auto&& holds) -> std::string {
    for (ByteView tag : package::tags::kAll) {
      if (holds(tag))
        return std::string(field) + " contains the bytes of the package tag " + text::Cp936ToUtf8Lossy(tag) +
               ", so the installer would read " + misread + " wrongly";
    }
    return {};
  };
  if (auto why = holdsTag("the archive", [&](ByteView tag) { return Holds(archive, tag); }); !why.empty()) return why;
  for (const package::PackageField& f : package::kFields) {
    const std::string& bytes = wanted.*f.member;
    const auto why = holdsTag(f.what, [&](ByteView tag) { return bytes.find(tag) != std::string::npos; });
    if (!why.empty()) return why;
  }
  // A separate pass, so a zero byte is blamed only after every field has been searched for tags.
  // Only text fields are looked at, as zero bytes are no fault in the other kinds.
  for (const package::PackageField& f : package::kFields) {
    if (f.kind == package::FieldKind::kText && (wanted.*f.member).find('\0') != std::string::npos)
      return std::string(f.what) + " contains a zero byte, where the installer would cut it";
  }
  // No cause was found in the content, so the message names only what differed.
  return misread + " would not read back as written";
}

}  // namespace

std::string CheckReadsBack(const package::PackageSettings& wanted, package::ImageSource& archive,
                           package::ImageSource& written, bool solid) {
  const auto package = package::FindPackage(written);
  if (!package) return "the written file carries no package the installer can find";
  const auto loaded = package::LoadPackage(written, *package, "check");
  if (!std::holds_alternative<package::PackageSettings>(loaded)) {
    // The integrity or archive section itself was misread: blame the
    // content that holds a tag, if one does.
    const std::string why = Culprit(wanted, archive, {});
    // Culprit's answers contain this word only when it found a cause; its last-resort sentence
    // does not, and the loader's own message is then more use. Rewording those sentences would
    // break this test.
    if (why.find(" contains ") != std::string::npos) return why;
    return "the package does not load back: " + text::Cp936ToUtf8Lossy(std::get<package::LoadError>(loaded).message);
  }
  const auto& got = std::get<package::PackageSettings>(loaded);
  const package::ImageRange& form = solid ? got.solidArchive : got.archive;
  const package::ImageRange& other = solid ? got.archive : got.solidArchive;
  // The range must match exactly and the other form must be absent. With the package at 1000, the
  // archive 200 bytes into it and 5000 bytes long, only offset 1200 with size 5000 passes. A tag
  // inside the content could move either end.
  if (form != package::ImageRange{package->offset + package::ArchiveOffsetInPackage(solid), archive.Size()} ||
      !other.empty())
    return Culprit(wanted, archive, solid ? "the solid archive" : "the archive");
  // Every field as the installer will show it, fallbacks included: tag
  // bytes elsewhere could replace a fallback text with archive bytes.
  const package::PackageSettings shown = package::WithFallbacks(wanted);
  for (const package::PackageField& f : package::kFields) {
    // Stops at the first difference in package order and passes that field's name on for the
    // message.
    if (shown.*f.member != got.*f.member) return Culprit(wanted, archive, f.what);
  }
  return {};
}

// Opens the finished file as extract and list do, then runs the extraction code over it through a
// dry-run file system. The dry run reads through `source`, which must therefore stay alive until
// the reason has been taken.
std::string CheckSolidInstalls(const std::string& path) {
  Failure failure;
  auto source = ArchiveSource::Open(path, &failure);
  if (!source) return failure.message;
  unzip::DryRunFileSystem dry(*source, ArchiveSource::archivePath());
  unzip::ExtractFailure why;
  unzip::ExtractExtras extras;
  extras.failure = &why;
  const std::int32_t result =
      unzip::ExtractAll(dry, ArchiveSource::archivePath(), AnsiText("C:\\sfxkit-check"), nullptr, extras);
  if (result == unzip::kExtractDone) return {};
  // Picks the first reason present: the source's own account of the solid archive, then the dry
  // run's problem, and last what the extraction itself reported.
  std::string reason = !source->solidProblem().empty() ? source->solidProblem()
                       : dry.problem().empty()         ? why.reason
                                                       : dry.problem();
  return "the solid archive would not install: " + reason;
}

}  // namespace sfx::packer
