/*
 * Writes one file from bytes already in memory: folders first, then the file, its data in pieces,
 * its times and attributes, and the close. A failure after creation skips the times and
 * attributes, but the close still runs. Each Write replaces the outcome kept in fileFailure_ and
 * problem_, so read them before the next.
 */
#include "unzip/entry_file_writer.h"

#include <algorithm>

#include "unzip/relative_folders.h"
#include "unzip/zip_entry_reader.h"

namespace sfx::unzip {

void EntryFileWriter::SetWriteTick(std::function<void()> tick, std::uint64_t everyBytes) {
  tick_ = std::move(tick);
  tickEvery_ = everyBytes == 0 ? 1 : everyBytes;
  sinceTick_ = 0;
}

int EntryFileWriter::Write(const ZipEntryInfo& info, const EntryData& data, const AnsiText& filePath,
                           std::uint32_t attributesAfter) {
  CreateRelativeFolders(fs_, baseFolder_, filePath);
  fileFailure_ = host::FileStatus::Ok();
  host::OpenedFile file = fs_.Create(filePath, info.attributes);
  if (!file) {
    fileFailure_ = std::move(file.status);
    problem_ = "the file cannot be created";
    return kCannotOpen;
  }
  problem_.clear();
  bool failed = false;
  // In pieces of the streaming size, so that a failing write stops where
  // it would have and progress moves inside a long entry.
  for (std::size_t done = 0; done < data.size;) {
    const std::size_t n = std::min<std::size_t>(data.size - done, kEntryChunkSize);
    if (host::FileStatus put = file->Write(data.bytes.data() + done, n); !put) {
      fileFailure_ = std::move(put);
      problem_ = "the file cannot be written";
      failed = true;
      break;
    }
    done += n;
    // Carried over from file to file, so a run of small files ticks too.
    sinceTick_ += n;
    if (tick_ && sinceTick_ >= tickEvery_) {
      sinceTick_ = 0;
      tick_();
    }
  }
  // Checked only after the loop, so the file keeps the bytes that came before the damage.
  if (!failed && !data.problem.empty()) {
    problem_ = data.problem;
    failed = true;
  }
  if (!failed && file->IsDiskFile()) file->SetTimes(info.creationTime, info.accessTime, info.writeTime);
  if (!failed) file->SetAttributes(attributesAfter);
  if (host::FileStatus closed = file->Close(); !closed) {
    // A status is true when it is ok, so an earlier write failure is not replaced by the close's.
    if (fileFailure_) fileFailure_ = std::move(closed);
    failed = true;
  }
  if (data.closeFailed) failed = true;
  if (!failed) return kReaderOk;
  if (problem_.empty()) problem_ = "its data cannot be read or written";
  return kDataError;
}

}  // namespace sfx::unzip
