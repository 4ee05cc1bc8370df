#include "unzip/extract_all.h"

#include <set>

#include "unzip/archive_start.h"
#include "unzip/entry_walk.h"
#include "unzip/zip_entry_info.h"
#include "unzip/zip_entry_reader.h"
#include "zip/entry_name.h"

namespace sfx::unzip {
namespace {

// The last character of a text, counting a byte of 0x80 or above and the
// byte after it as one character, so a trail byte 0x5C is not a backslash.
bool EndsWithBackslash(const AnsiText& path) {
  bool last = false;
  for (std::size_t i = 0; i < path.size();) {
    last = path[i] == '\\';
    i = text::NextCharacter(path, i);
  }
  return last;
}

AnsiText EntryPath(const AnsiText& target, const AnsiText& name) {
  AnsiText path = target;
  if (!EndsWithBackslash(target)) path += '\\';
  const std::size_t start = path.size();
  path += name;
  for (std::size_t i = start; i < path.size(); ++i) {
    if (path[i] == '/') path[i] = '\\';
  }
  return path;
}

// One call of ExtractAll: the counts behind the progress percentages, and
// whether the handler asked to stop.
class ExtractRun {
 public:
  explicit ExtractRun(const ExtractProgress& onProgress) : onProgress_(onProgress) {}

  void Raise() {
    std::int32_t percent = 0;
    if (entryCount_ != 0) {
      percent = static_cast<std::int32_t>(static_cast<double>(currentEntry_) / entryCount_ * 100.0);
    }
    if (onProgress_ && !onProgress_(percent)) cancelRequested_ = true;
  }

  std::int32_t End(std::int32_t result) {
    currentEntry_ = entryCount_;
    Raise();
    return result;
  }

  std::int32_t entryCount_ = 0;
  std::int32_t currentEntry_ = 0;
  bool cancelRequested_ = false;

 private:
  const ExtractProgress& onProgress_;
};

}  // namespace

bool CheckArchiveHeader(host::FileSystem& fs, const AnsiText& path) {
  host::OpenedFile file = fs.OpenRead(path);
  if (!file) return false;
  char head[kArchiveStartBytes];
  std::size_t have = 0;
  while (have < sizeof head) {
    const std::int64_t n = file->Read(head + have, sizeof head - have);
    if (n <= 0) break;
    have += static_cast<std::size_t>(n);
  }
  return JudgeArchiveStart(ByteView(head, have)) == ArchiveStart::kAccepted;
}

host::FileStatus CreateFolderPath(host::FileSystem& fs, const AnsiText& path) {
  AnsiText full = path;
  if (!EndsWithBackslash(full)) full += '\\';
  for (std::size_t i = 0; i < full.size();) {
    if (full[i] == '\\') {
      const AnsiText prefix = full.substr(0, i + 1);
      if (!fs.Accessible(prefix)) {
        if (host::FileStatus made = fs.CreateFolder(prefix); !made) return made;
      }
    }
    i = text::NextCharacter(full, i);
  }
  return host::FileStatus::Ok();
}

namespace {

// Whether a level of `entryPath` below the target folder (the part from
// `nameStart` on) is a link: writing through it could land anywhere.
// Levels seen free of links once, or made by this run, are not asked again.
bool PassesThroughLink(host::FileSystem& fs, const AnsiText& entryPath, std::size_t nameStart,
                       std::set<AnsiText>& linkFree) {
  for (std::size_t i = nameStart; i <= entryPath.size();) {
    if (i == entryPath.size() || entryPath[i] == '\\') {
      const AnsiText level = entryPath.substr(0, i);
      if (i > nameStart && !linkFree.count(level)) {
        if (fs.IsLink(level)) return true;
        if (i < entryPath.size()) linkFree.insert(level);
      }
      if (i == entryPath.size()) break;
      ++i;
    } else {
      i = text::NextCharacter(entryPath, i);
    }
  }
  return false;
}

}  // namespace

std::int32_t ExtractAll(host::FileSystem& fs, const std::optional<AnsiText>& archivePath,
                        const std::optional<AnsiText>& targetFolder, const ExtractProgress& onProgress) {
  return ExtractAll(fs, archivePath, targetFolder, onProgress, ExtractExtras{});
}

std::int32_t ExtractAll(host::FileSystem& fs, const std::optional<AnsiText>& archivePath,
                        const std::optional<AnsiText>& targetFolder, const ExtractProgress& onProgress,
                        const ExtractExtras& extras) {
  if (!archivePath || !targetFolder) return kExtractNoArchive;
  ExtractRun run(onProgress);
  auto because = [&](host::FileStatus status) {
    if (extras.cause) *extras.cause = std::move(status);
  };
  ExtractFailure why;
  const auto fail = [&](std::string reason) {
    why.reason = std::move(reason);
    if (extras.failure) *extras.failure = why;
    return run.End(kExtractFailed);
  };
  if (!fs.Accessible(*archivePath)) {
    because(host::FileStatus::Failed(host::FileStep::kOpen, 0, *archivePath));
    return run.End(kExtractNoArchive);
  }
  if (!fs.Accessible(*targetFolder)) {
    if (host::FileStatus made = CreateFolderPath(fs, *targetFolder); !made) {
      because(std::move(made));
      return fail("the target folder cannot be created");
    }
  }
  if (!CheckArchiveHeader(fs, *archivePath)) {
    because(host::FileStatus::Failed(host::FileStep::kRead, 0, *archivePath));
    return fail("the file does not start as the installer expects a ZIP to");
  }

  // Closes the archive on every way out from here on.
  ZipEntryReader reader(fs);
  if (extras.tick) reader.SetWriteTick(extras.tick, extras.tickEveryBytes);
  reader.SetWholeEntryAllocator(extras.wholeEntryAllocator);
  if (reader.OpenArchive(*archivePath) != kReaderOk) {
    because(reader.FailureCause(*archivePath));
    return fail(reader.Problem().empty() ? std::string("the ZIP directory cannot be read") : reader.Problem());
  }

  ZipEntryInfo described;
  std::int32_t counted = 0;
  while (reader.GetEntryInfo(counted, described) == kReaderOk) ++counted;
  run.entryCount_ = counted;

  // Declared after the reader: it stops reading ahead before the reader
  // goes.
  EntryWalk walk(reader, extras.threads);
  std::set<AnsiText> linkFree;
  for (std::int32_t i = 0;; ++i) {
    why.entry = i;
    why.name.clear();
    const std::unique_ptr<WalkedEntry> next = walk.Next();
    WalkedEntry& walked = *next;
    if (walked.code != kReaderOk) {
      // Only running past the last entry is the end of the walk; an entry
      // that is there but cannot be read is a failure, not success.
      if (walked.code == kIndexPastEnd && i == reader.EntryCount()) return run.End(kExtractDone);
      return fail(walked.problem);
    }
    const ZipEntryInfo& info = walked.info;
    why.name = info.name;
    // A name cut to nothing by a zero byte would name the target folder.
    if (const zip::NameProblem problem = zip::InstallerNameProblem(info.name); problem != zip::NameProblem::kNone)
      return fail(zip::DescribeNameProblem(problem));
    const AnsiText entryPath = EntryPath(*targetFolder, info.name);
    const std::size_t nameStart = entryPath.size() - info.name.size();
    // A link planted in the target folder (a symbolic link, a junction)
    // would take the entry wherever it points: refused like a name that
    // climbs out.
    if (PassesThroughLink(fs, entryPath, nameStart, linkFree)) return fail("a link stands where it goes");
    if (IsFolderEntry(info.name, info.attributes)) {
      if (!fs.Accessible(entryPath)) {
        if (host::FileStatus made = CreateFolderPath(fs, entryPath); !made) {
          because(std::move(made));
          return fail("its folder cannot be created");
        }
      }
    } else {
      // The data read ahead, or else the entry straight from the reader.
      // Archives written on Windows would otherwise leave every file
      // read-only.
      const auto extract = [&] {
        return walked.hasData ? reader.WriteReadAhead(info, walked.data, entryPath, host::kAttrNormal)
                           : reader.ExtractEntry(i, entryPath, host::kAttrNormal);
      };
      int extracted = extract();
      if (extracted == kCannotOpen) {
        // A file already there that is read-only, hidden or system cannot
        // be replaced until those are cleared. Cleared only when the create
        // fails: a probe before every file costs a lookup of its name each.
        fs.SetAttributes(entryPath, host::kAttrNormal);
        extracted = extract();
      }
      if (extracted != kReaderOk) {
        because(reader.FailureCause(*archivePath));
        return fail(walked.hasData ? reader.WriteProblem() : reader.Problem());
      }
      if (!walked.hasData) walk.GiveBackReader();
    }
    run.currentEntry_ = i;
    run.Raise();
    if (extras.tick) extras.tick();
    if (run.cancelRequested_) return kExtractDone;
  }
}

}  // namespace sfx::unzip
