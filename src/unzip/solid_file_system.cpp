/*
 * Opens the section's path as a decoded ZIP and hands other paths straight to the inner file
 * system.
 */
#include "unzip/solid_file_system.h"

#include "unzip/solid_archive_file.h"

namespace sfx::unzip {

host::OpenedFile SolidFileSystem::OpenRead(const AnsiText& path) {
  if (path != sectionPath_) return inner_.OpenRead(path);
  host::OpenedFile section = inner_.OpenRead(path);
  if (!section) return section;
  // Stays -1 when the seek fails, so one test covers both failures.
  std::int64_t size = -1;
  if (section->Seek(0, host::SeekFrom::kEnd)) size = section->Tell();
  if (size < 0 || !section->Seek(0, host::SeekFrom::kBegin))
    return {nullptr, host::FileStatus::Failed(host::FileStep::kRead, 0, path)};
  // The opened file keeps this pointer for later failures, so this object must outlive it.
  auto decoded = SolidArchiveFile::Open(std::move(section.file), static_cast<std::uint64_t>(size), &problem_);
  if (!decoded) return {nullptr, host::FileStatus::Failed(host::FileStep::kRead, 0, path)};
  return {std::move(decoded), host::FileStatus::Ok()};
}

}  // namespace sfx::unzip
