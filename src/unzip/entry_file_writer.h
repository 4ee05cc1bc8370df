#pragma once
// Writes the file of an entry whose data was read ahead (EntryData), on
// the caller's thread while the reader goes on with the next entries: the
// same file, times, attributes, failure codes and words as extracting the
// entry straight into its file.
#include <cstdint>
#include <functional>
#include <string>

#include "host/file_system.h"
#include "unzip/entry_data.h"
#include "unzip/zip_entry_info.h"

namespace sfx::unzip {

class EntryFileWriter {
 public:
  // `baseFolder`: where relative file paths' folders are made (the
  // reader's BaseFolder).
  EntryFileWriter(host::FileSystem& fs, AnsiText baseFolder) : fs_(fs), baseFolder_(std::move(baseFolder)) {}

  // Calls `tick` each time another `everyBytes` have been written.
  void SetWriteTick(std::function<void()> tick, std::uint64_t everyBytes);
  // A reader code: kReaderOk, kCannotOpen (the file cannot be created; the
  // data is kept for another try) or kDataError. The file is created with
  // the entry's attributes and given `attributesAfter` once complete.
  int Write(const ZipEntryInfo& info, const EntryData& data, const AnsiText& filePath,
            std::uint32_t attributesAfter);
  // As ZipEntryReader::FailureCause, for the last Write.
  host::FileStatus FailureCause(const AnsiText& archivePath) const {
    if (!fileFailure_) return fileFailure_;
    return host::FileStatus::Failed(host::FileStep::kRead, 0, archivePath);
  }
  const std::string& Problem() const { return problem_; }

 private:
  host::FileSystem& fs_;
  AnsiText baseFolder_;
  std::function<void()> tick_;
  std::uint64_t tickEvery_ = 1;
  std::uint64_t sinceTick_ = 0;
  host::FileStatus fileFailure_;
  std::string problem_;
};

}  // namespace sfx::unzip
