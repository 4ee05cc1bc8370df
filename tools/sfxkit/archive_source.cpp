/*
 * Opens a file as a plain ZIP or as an installer and serves its archive through the file system
 * interface under one reserved name. Open settles which it is and keeps either the whole image or
 * a slice of it, so readers see the archive's first byte at position 0 in both cases. The path
 * overrides answer for the reserved name and pass other paths to the real file system. Readers
 * keep their own position but refer to the image held here, so the ArchiveSource must outlive
 * them.
 */
#include "archive_source.h"

#include <algorithm>
#include <cstring>
#include <variant>

#include "image_file.h"
#include "installer_file.h"
#include "package/image_reader.h"
#include "package/package_loader.h"
#include "text/codepage.h"

namespace sfx::packer {
namespace {

// The archive as a file the extraction code reads: every read is a copy
// out of the image's current window, so no more than a window is ever
// mapped and nothing is written anywhere.
class ImageReadFile final : public host::File {
 public:
  explicit ImageReadFile(package::ImageSource& image) : image_(image) {}

  // Gathers the request from pieces no larger than a window: with a 100-byte window, 250 bytes are
  // copied as 100, 100 and 50. Returns the count copied, which is short near the end and 0 at or
  // past it.
  std::int64_t Read(void* into, std::size_t size) override {
    std::size_t done = 0;
    while (done < size && position_ < image_.Size()) {
      const std::size_t want = static_cast<std::size_t>(
          std::min<std::uint64_t>({size - done, image_.Size() - position_, image_.WindowSize()}));
      const ByteView piece = image_.View(position_, want);
      // Bytes already copied are reported as a short read and position_ stands just after them; -1
      // is returned only when this call copied nothing.
      if (piece.size() != want) return done > 0 ? static_cast<std::int64_t>(done) : -1;
      std::memcpy(static_cast<char*>(into) + done, piece.data(), want);
      done += want;
      position_ += want;
    }
    return static_cast<std::int64_t>(done);
  }
  host::FileStatus Write(const void*, std::size_t) override {
    return host::FileStatus::Failed(host::FileStep::kWrite, 0, ArchiveSource::archivePath());
  }
  // A target before the start is refused and leaves the position as it was. One past the end is
  // accepted, and the next Read then returns 0.
  bool Seek(std::int64_t offset, host::SeekFrom from) override {
    const std::int64_t base = from == host::SeekFrom::kBegin     ? 0
                              : from == host::SeekFrom::kCurrent ? static_cast<std::int64_t>(position_)
                                                                 : static_cast<std::int64_t>(image_.Size());
    if (base + offset < 0) return false;
    position_ = static_cast<std::uint64_t>(base + offset);
    return true;
  }
  std::int64_t Tell() override { return static_cast<std::int64_t>(position_); }
  bool IsDiskFile() override { return true; }
  bool SetTimes(const host::FileTime&, const host::FileTime&, const host::FileTime&) override { return false; }
  bool SetAttributes(std::uint32_t) override { return false; }
  host::FileStatus Close() override { return host::FileStatus::Ok(); }

 private:
  package::ImageSource& image_;
  std::uint64_t position_ = 0;
};

bool StartsWithLocalHeader(package::ImageSource& image) {
  // A file under 4 bytes is viewed at its real length and simply fails the comparison. A ZIP
  // without entries begins with its end record, so it does not match either.
  const ByteView head = image.View(0, static_cast<std::size_t>(std::min<std::uint64_t>(image.Size(), 4)));
  return head == ByteView("PK\x03\x04", 4);
}

}  // namespace

ArchiveSource::ArchiveSource(std::unique_ptr<package::ImageSource> archive)
    : ForwardingFileSystem(host::RealFileSystem()), archive_(std::move(archive)) {}

ArchiveSource::~ArchiveSource() = default;

const AnsiText& ArchiveSource::archivePath() {
  // No real path looks like this: no drive, no root, a character Windows
  // refuses in names.
  static const AnsiText name("<archive>");
  return name;
}

std::unique_ptr<ArchiveSource> ArchiveSource::Open(const std::string& file, Failure* failure) {
  auto installer = OpenInstaller(file, failure);
  if (!installer) return nullptr;
  // Tested before the package is considered: a file that begins with a local header is taken whole
  // as the archive, and its package, if one was found, is not loaded.
  if (StartsWithLocalHeader(*installer->image))
    return std::unique_ptr<ArchiveSource>(new ArchiveSource(std::move(installer->image)));
  // An installer: its package must pass the installer's own checks.
  if (!installer->found) {
    *failure = Failure::Damaged(file + ": neither a ZIP file nor an installer with a package", file);
    return nullptr;
  }
  const auto loaded = package::LoadPackage(*installer->image, installer->package, installer->exeName);
  if (const auto* refused = std::get_if<package::LoadError>(&loaded)) {
    *failure = Failure::Damaged(
        file + ": the installer would refuse this package: " + text::Cp936ToUtf8Lossy(refused->message), file);
    return nullptr;
  }
  // The range is copied out before the image moves into the slice. The slice then owns the image,
  // which keeps the archive readable after the opened installer is gone.
  const package::ImageRange archive = std::get<package::PackageSettings>(loaded).archive;
  return std::unique_ptr<ArchiveSource>(
      new ArchiveSource(std::make_unique<ImageSlice>(std::move(installer->image), archive)));
}

bool ArchiveSource::Exists(const AnsiText& path) { return path == archivePath() || inner_.Exists(path); }

bool ArchiveSource::Accessible(const AnsiText& path) { return path == archivePath() || inner_.Accessible(path); }

host::OpenedFile ArchiveSource::OpenRead(const AnsiText& path) {
  // Each call makes a new reader starting at 0, so several can be open on the one archive without
  // moving each other's position.
  if (path == archivePath()) return {std::make_unique<ImageReadFile>(*archive_), host::FileStatus::Ok()};
  return inner_.OpenRead(path);
}

}  // namespace sfx::packer
