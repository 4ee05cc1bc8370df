#pragma once
// The lower layer of extraction: opens a ZIP file through minizip, describes
// one entry at a time by index and writes one entry's data to a file with
// the entry's times. Entries are meant to be visited in ascending order;
// going back restarts from the first entry.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/file_system.h"
#include "unzip/entry_data.h"
#include "unzip/scratch_buffer.h"
#include "unzip/zip_entry_info.h"

struct libdeflate_decompressor;

namespace sfx::unzip {

class ArchiveStream;

// Reader codes. They stay inside extraction; only ExtractAll sees them.
inline constexpr int kReaderOk = 0;
// The archive cannot be opened for reading, or the target file not created.
inline constexpr int kCannotOpen = 0x200;
// Reading, decompressing or writing an entry's data failed, or its data
// does not match its CRC-32 or size.
inline constexpr int kDataError = 0x400;
// The central directory cannot be stepped through or a central record read.
inline constexpr int kBadCentralRecord = 0x600;
// The local header is unreadable or disagrees with the central record, or
// the compression method is neither stored (0) nor deflated (8).
inline constexpr int kBadLocalHeader = 0x700;
// The local extra field cannot be read in full.
inline constexpr int kExtraFieldUnreadable = 0x800;
// The archive flags the name as UTF-8 and code page 936 cannot hold it.
inline constexpr int kNameNotConvertible = 0x900;
// The index is not below the entry count: the ordinary end of a walk.
inline constexpr int kIndexPastEnd = 0x10000;

class ZipEntryReader {
 public:
  explicit ZipEntryReader(host::FileSystem& fs);
  ~ZipEntryReader();
  ZipEntryReader(const ZipEntryReader&) = delete;
  ZipEntryReader& operator=(const ZipEntryReader&) = delete;

  int OpenArchive(const AnsiText& path);
  // Entries in the central directory; 0 when no archive is open.
  std::int64_t EntryCount() const { return entryCount_; }
  int GetEntryInfo(std::int32_t index, ZipEntryInfo& info);
  int ExtractEntry(std::int32_t index, const AnsiText& filePath);
  // Also gives a file extracted whole these attributes before it is closed
  // (the file is still created with the entry's own).
  int ExtractEntry(std::int32_t index, const AnsiText& filePath, std::uint32_t attributesAfter);
  void CloseArchive();
  // Reads entry `index`'s data into `data`, as far as it can be read, for
  // a file written later (EntryFileWriter). False, with nothing read, when
  // the entry is too large to hold or the memory cannot be had: it is then
  // extracted with ExtractEntry as ever. GetEntryInfo must have described
  // the entry.
  bool ReadAhead(std::int32_t index, EntryData& data);
  // The memory ReadAhead would take for entry `index`, just described;
  // 0 when it would not read it ahead.
  std::uint64_t ReadAheadRoom(std::int32_t index) const;
  // Calls `tick` each time another `everyBytes` of entry data have been
  // written, also inside one long entry.
  void SetWriteTick(std::function<void()> tick, std::uint64_t everyBytes);
  // Where the memory to inflate an entry in one call comes from; when it
  // cannot be had the entry is streamed instead, with the same result.
  void SetWholeEntryAllocator(TryAllocate allocate) {
    whole_.SetAllocator(allocate);
    wholeInput_.SetAllocator(allocate);
  }
  // What failed behind the last kCannotOpen or kDataError: the file
  // operation that did, or, when none did (a damaged archive), the reading
  // of `archivePath`.
  host::FileStatus FailureCause(const AnsiText& archivePath) const {
    if (!fileFailure_) return fileFailure_;
    return host::FileStatus::Failed(host::FileStep::kRead, 0, archivePath);
  }
  // What went wrong in the last call that failed, in words.
  const std::string& Problem() const { return problem_; }

  // Creates the file of entry data read ahead (ReadAhead) and writes it:
  // the same file, times, attributes and codes as ExtractEntry. It touches
  // nothing that reading does, so the caller may run it while another
  // thread reads ahead; WriteProblem and FailureCause then tell why it
  // failed.
  int WriteReadAhead(const ZipEntryInfo& info, const EntryData& data, const AnsiText& filePath,
                     std::uint32_t attributesAfter);
  const std::string& WriteProblem() const { return writeProblem_; }

 private:
  int Fail(int code, std::string problem) {
    problem_ = std::move(problem);
    return code;
  }
  int Extract(std::int32_t index, const AnsiText& filePath, std::optional<std::uint32_t> attributesAfter);
  int MoveTo(std::int32_t index);
  int ReadEntryInfo(std::int32_t index);
  void CloseOpenEntry();
  void Tick(std::uint64_t bytes);
  // Where an entry's data goes: a file, or memory for a file written later.
  class Sink;
  // Opens the entry (the reader stands at it, described) and copies all of
  // its data to `sink`; false, with problem_ set when it is known, on a
  // read, inflate, write, CRC-32 or size failure. The entry is left open.
  bool CopyEntry(std::int32_t index, Sink& sink);
  // Creates `filePath` with the entry's attributes, its folders first when
  // it is relative, `mappable` when it may be mapped for writing; on
  // failure says so in `problem`.
  host::OpenedFile CreateEntryFile(const ZipEntryInfo& info, const AnsiText& filePath, std::string& problem,
                                   bool mappable);
  // Gives a file that was written whole its times and attributes, then
  // closes it: false when it failed or its close did.
  bool FinishFile(host::File& file, const ZipEntryInfo& info, bool failed,
                  std::optional<std::uint32_t> attributesAfter);
  // Write the open entry's data to `sink`; false on a read, inflate, write
  // or CRC-32 failure.
  bool CopyStored(Sink& sink, std::uint64_t* written);
  bool CopyDeflated(Sink& sink, std::uint64_t* written);
  // Inflates the open entry in one call when it and its compressed bytes
  // are small enough to hold whole, or into its file mapped when they are
  // larger (InflateMapped): nothing when that path does not apply or
  // does not give exactly the entry's size and CRC-32 (the streaming
  // inflation then decides), else whether the data was put.
  std::optional<bool> InflateWhole(Sink& sink, std::uint64_t* written);
  // Whether the entry just described is inflated in one call into its file
  // mapped: deflated, too large to hold in memory, small enough to map.
  bool MapsWhole() const;
  // InflateWhole for such an entry: nothing when its file or its compressed
  // bytes cannot be mapped, or when it does not inflate to exactly its size
  // and CRC-32 (the file is then empty again and streaming decides).
  std::optional<bool> InflateMapped(Sink& sink, std::uint64_t* written);
  bool PutWhole(Sink& sink, const char* bytes, std::uint64_t size, std::uint64_t* written);

  host::FileSystem& fs_;
  host::FileStatus fileFailure_;
  std::function<void()> tick_;
  std::uint64_t tickEvery_ = 1;
  std::uint64_t sinceTick_ = 0;
  std::unique_ptr<ArchiveStream> stream_;
  void* zip_ = nullptr;  // minizip's unzFile
  std::int64_t entryCount_ = 0;
  std::int64_t position_ = -1;  // minizip's current entry; -1 unknown
  std::int32_t openEntry_ = -1;
  std::int32_t cachedIndex_ = -1;
  ZipEntryInfo cachedInfo_;
  std::uint16_t cachedMethod_ = 0;
  std::uint32_t cachedCrc_ = 0;
  AnsiText baseFolder_;
  ScratchBuffer scratch_;  // names and local extra fields, up to 64 KiB
  ScratchBuffer chunk_;    // entry data on its way to the file
  struct InflaterFree {
    void operator()(libdeflate_decompressor* d) const;
  };
  std::unique_ptr<libdeflate_decompressor, InflaterFree> inflater_;
  OptionalBuffer whole_;       // an entry inflated in one call
  OptionalBuffer wholeInput_;  // its compressed bytes, when the stream cannot lend them
  std::string problem_;
  std::string writeProblem_;  // the caller's thread's, while another reads
};

}  // namespace sfx::unzip
