/*
 * Opens a ZIP file or an installer and offers the archive in it as one more file beside the real
 * file system. Open goes by the first bytes: a local header means a plain ZIP, and anything else
 * must carry a package that LoadPackage accepts, whose plain or solid section becomes the archive.
 * OpenRead then makes a new reader over that image for each opening, through the decoder when the
 * section is solid, and passes other paths on to the real files.
 */
#include "archive_source.h"

#include <algorithm>
#include <variant>

#include "console.h"
#include "host/read_only_file.h"
#include "image_file.h"
#include "image_read_file.h"
#include "installer_file.h"
#include "package/image_reader.h"
#include "package/package_loader.h"
#include "unzip/solid_archive_file.h"

namespace sfx::packer {
namespace {

bool StartsWithLocalHeader(package::ImageSource& image) {
  // The view is cut to the file's size, so a file of fewer than four bytes gives a shorter view
  // that does not match.
  const ByteView head = image.View(0, static_cast<std::size_t>(std::min<std::uint64_t>(image.Size(), 4)));
  return head == ByteView("PK\x03\x04", 4);
}

}  // namespace

ArchiveSource::ArchiveSource(std::unique_ptr<package::ImageSource> archive,
                             std::optional<unzip::SolidLayout> solid)
    : host::ForwardingFileSystem(host::RealFileSystem()), archive_(std::move(archive)), solid_(solid) {}

ArchiveSource::~ArchiveSource() = default;

const AnsiText& ArchiveSource::archivePath() {
  // No real path looks like this: no drive, no root, a character Windows
  // refuses in names.
  static const AnsiText name("<archive>");
  return name;
}

std::unique_ptr<ArchiveSource> ArchiveSource::Open(const std::string& file, Failure* failure) {
  // A plain ZIP gets through here as well: finding no package only leaves `found` false, which is
  // why the ZIP test can come before that check.
  auto installer = OpenInstaller(file, failure);
  if (!installer) return nullptr;
  if (StartsWithLocalHeader(*installer->image))
    return std::unique_ptr<ArchiveSource>(new ArchiveSource(std::move(installer->image), std::nullopt));
  // An installer: its package must pass the installer's own checks.
  if (!installer->found) {
    *failure = Failure::Damaged(file + ": neither a ZIP file nor an installer with a package", file);
    return nullptr;
  }
  const auto loaded = package::LoadPackage(*installer->image, installer->package, installer->exeName);
  if (const auto* refused = std::get_if<package::LoadError>(&loaded)) {
    *failure = Failure::Damaged(
        file + ": the installer would refuse this package: " + PrintedText(refused->message), file);
    return nullptr;
  }
  const package::PackageSettings& settings = std::get<package::PackageSettings>(loaded);
  // An empty solid range means that the package holds a plain ZIP, at `settings.archive`.
  if (settings.solidArchive.empty()) {
    return std::unique_ptr<ArchiveSource>(
        new ArchiveSource(std::make_unique<ImageSlice>(std::move(installer->image), settings.archive), std::nullopt));
  }
  auto section = std::make_unique<ImageSlice>(std::move(installer->image), settings.solidArchive);
  // A damaged section may be shorter than the header, so no more is viewed than there is, and
  // ReadSolidLayout is given the true size to judge by.
  const std::size_t headSize =
      static_cast<std::size_t>(std::min<std::uint64_t>(section->Size(), unzip::kSolidHeaderSize));
  std::string problem;
  const auto layout = unzip::ReadSolidLayout(section->View(0, headSize), section->Size(), &problem);
  if (!layout) {
    *failure = Failure::Damaged(file + ": its solid archive is damaged: " + problem, file);
    return nullptr;
  }
  return std::unique_ptr<ArchiveSource>(new ArchiveSource(std::move(section), layout));
}

bool ArchiveSource::Exists(const AnsiText& path) { return path == archivePath() || inner_.Exists(path); }

bool ArchiveSource::Accessible(const AnsiText& path) { return path == archivePath() || inner_.Accessible(path); }

host::OpenedFile ArchiveSource::OpenRead(const AnsiText& path) {
  if (path == archivePath() && solid_) {
    // The status returned on failure carries only a step and the code 0; the reason in words is
    // left in `solidProblem_`.
    auto decoded =
        unzip::SolidArchiveFile::Open(std::make_unique<ImageReadFile>(*archive_), archive_->Size(), &solidProblem_);
    if (!decoded) return {nullptr, host::FileStatus::Failed(host::FileStep::kRead, 0, path)};
    return {std::move(decoded), host::FileStatus::Ok()};
  }
  if (path == archivePath()) return {std::make_unique<ImageReadFile>(*archive_), host::FileStatus::Ok()};
  return inner_.OpenRead(path);
}

}  // namespace sfx::packer
