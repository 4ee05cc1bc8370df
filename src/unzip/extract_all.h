#pragma once
// Extracting a whole ZIP file into a folder, with percentage progress.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/file_system.h"
#include "host/threads.h"
#include "text/ansi_text.h"
#include "unzip/scratch_buffer.h"

namespace sfx::unzip {

// Receives the percentage after every entry and once at the end; returning
// false asks the run to stop after the entry just reported. A handler that
// never wants to stop returns true.
using ExtractProgress = std::function<bool(std::int32_t percent)>;

inline constexpr std::int32_t kExtractDone = 1;
inline constexpr std::int32_t kExtractFailed = 0;
inline constexpr std::int32_t kExtractNoArchive = -1;

// Recreates every folder and file of the archive under `targetFolder`
// (with or without a trailing backslash). 1: the run is complete, or the
// handler stopped it; 0: it failed after the archive was found; -1: an
// argument is absent or nothing is at `archivePath`. The archive file is
// closed whenever this returns.
std::int32_t ExtractAll(host::FileSystem& fs, const std::optional<AnsiText>& archivePath,
                        const std::optional<AnsiText>& targetFolder, const ExtractProgress& onProgress);

// Why a run ended with 0: the entry it stopped at (-1 before any) and the
// reason in words, for the packer to name what would not install.
struct ExtractFailure {
  std::int32_t entry = -1;
  AnsiText name;
  std::string reason;
};

// What a caller may add to a run: a tick after every entry and every
// `tickEveryBytes` written inside one (a window lets its repaints through
// there), where to put the file operation that failed, if one did, and
// where to say which entry ended the run and why.
struct ExtractExtras {
  std::function<void()> tick;
  std::uint64_t tickEveryBytes = 4 * 1024 * 1024;
  host::FileStatus* cause = nullptr;
  ExtractFailure* failure = nullptr;
  // Where the memory for entries inflated in one call comes from (the heap
  // unless given); tests give one that fails.
  TryAllocate wholeEntryAllocator = nullptr;
  // When given, the next entries are read and inflated on a second thread
  // while this one's file is written; the results are the same.
  host::Threads* threads = nullptr;
};
std::int32_t ExtractAll(host::FileSystem& fs, const std::optional<AnsiText>& archivePath,
                        const std::optional<AnsiText>& targetFolder, const ExtractProgress& onProgress,
                        const ExtractExtras& extras);

// Whether the file's first bytes pass the installer's test of an archive
// (JudgeArchiveStart).
bool CheckArchiveHeader(host::FileSystem& fs, const AnsiText& path);

// Creates every missing level of a backslash-separated folder path, left
// to right, character by character in code page 936.
host::FileStatus CreateFolderPath(host::FileSystem& fs, const AnsiText& path);

}  // namespace sfx::unzip
