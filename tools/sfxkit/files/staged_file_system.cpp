#include "staged_file_system.h"

#include <utility>

#include "file_access.h"
#include "installer_path.h"
#include "interrupt_cleanup.h"

namespace sfx::packer {
namespace {

// The file being written, reporting its failures under the name it is for.
class StagedFile final : public host::ForwardingFile {
 public:
  StagedFile(std::unique_ptr<host::File> file, AnsiText target)
      : ForwardingFile(std::move(file)), target_(std::move(target)) {}

  host::FileStatus Write(const void* from, std::size_t size) override {
    // Interrupted: stop here, so the file can be removed (interrupt_cleanup.h).
    if (InterruptRequested()) return host::FileStatus::Failed(host::FileStep::kWrite, 0, target_);
    return Named(inner_->Write(from, size));
  }
  host::FileStatus Close() override { return Named(inner_->Close()); }
  // Interrupted, it is not mapped either: the write that follows stops.
  std::unique_ptr<host::FileView> MapForWriting(std::size_t size) override {
    return InterruptRequested() ? nullptr : inner_->MapForWriting(size);
  }

 private:
  host::FileStatus Named(host::FileStatus status) {
    if (!status) status.path = target_;
    return status;
  }
  AnsiText target_;
};

}  // namespace

host::OpenedFile StagedFileSystem::Create(const AnsiText& path, std::uint32_t attributes) {
  return CreateStaged(path, attributes, false);
}

host::OpenedFile StagedFileSystem::CreateForMapping(const AnsiText& path, std::uint32_t attributes) {
  return CreateStaged(path, attributes, true);
}

host::OpenedFile StagedFileSystem::CreateStaged(const AnsiText& path, std::uint32_t attributes, bool forMapping) {
  Discard();
  // Beside the file, so putting it in place is a rename on one file system;
  // a name nothing else uses, so no file already there is replaced.
  AnsiText temporary = path + ".sfxkit-part";
  for (int n = 2; inner_.Exists(temporary); ++n) temporary = path + ".sfxkit-part" + std::to_string(n);
  // Kept for removal before it exists, so that no interrupt finds it made
  // and not yet kept.
  guard_ = TempFile(HostPath(temporary));
  host::OpenedFile created =
      forMapping ? inner_.CreateForMapping(temporary, attributes) : inner_.Create(temporary, attributes);
  if (!created) {
    // Nothing of ours is at that name: a file that appeared there since is
    // not removed.
    guard_.Keep();
    created.status.path = path;
    return created;
  }
  target_ = path;
  temporary_ = std::move(temporary);
  return {std::make_unique<StagedFile>(std::move(created.file), path), host::FileStatus::Ok()};
}

std::optional<std::string> StagedFileSystem::Commit() {
  if (temporary_.empty()) return std::nullopt;
  const std::string from = HostPath(temporary_);
  const std::string to = HostPath(target_);
  std::string why;
  bool moved = MoveIntoPlace(from, to, &why);
  if (!moved) {
    // Windows refuses to replace a read-only file, as the extraction's own
    // creation does; it clears the attributes then, and so does this.
    inner_.SetAttributes(target_, host::kAttrNormal);
    moved = MoveIntoPlace(from, to, &why);
  }
  if (!moved) {
    Discard();
    return why;
  }
  guard_.Keep();
  temporary_.clear();
  return std::nullopt;
}

void StagedFileSystem::Discard() {
  // Windows removes no read-only file, and the file is created with the
  // entry's attributes, which are cleared only once it is whole.
  if (!temporary_.empty()) inner_.SetAttributes(temporary_, host::kAttrNormal);
  guard_ = TempFile();
  temporary_.clear();
}

}  // namespace sfx::packer
