/*
 * Turns a folder on disk into a list of archive entries, then streams those entries as a ZIP to an
 * output the caller supplies. The walk recurses through the folder, checks names, kinds and sizes,
 * and groups what it refuses by kind of problem, so that a thousand bad names need not give a
 * thousand messages. Zipping takes data already deflated by ParallelDeflate and uses minizip in
 * raw mode for the headers and the directory. minizip reaches the output through callbacks that
 * share one OutputStream, which tracks the position, the furthest byte written and whether a write
 * failed.
 */
#include "folder_zip.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <minizip/zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "file_access.h"
#include "glob_match.h"
#include "parallel_deflate.h"
#include "progress.h"
#include "repeated_problem.h"
#include "text/cp936_character.h"
#include "text/utf8_character.h"
#include "text/codepage.h"
#include "zip/entry_attributes.h"
#include "zip/entry_name.h"
#include "zip/zip_format.h"
#include "utf8_path.h"

namespace sfx::packer {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMaxEntrySize = zip::kZip64Marker;  // the installer reads 32-bit sizes
// 64 MiB, handed to ParallelDeflate as its window.
constexpr std::uint64_t kParallelWindowBytes = 64u << 20;

// The installer takes DOS times as UTC, so they are written in UTC.
std::uint32_t DosTime(std::time_t t) {
  using namespace std::chrono;
  // Rounding down to whole days, not toward zero, keeps the time of day from going negative for
  // times before 1970.
  const sys_seconds at{seconds(t)};
  const auto day = floor<days>(at);
  const year_month_day date(day);
  const hh_mm_ss time(at - day);
  const int year = static_cast<int>(date.year());
  // The DOS year field counts from 1980 and cannot hold a negative number. Month and day start at
  // 1, so the result is not zero even here; minizip takes a zero dosDate as a request to use its
  // other date field.
  if (year < 1980) return (1u << 21) | (1u << 16);  // 1980-01-01, the earliest DOS date
  // From the top bit down: year, month, day, hour, minute and seconds halved. 2024-03-05 10:20:31
  // gives 44, 3, 5, 10, 20 and 15, which is 0x5865528F. The odd second is lost here but kept by
  // the extended timestamp.
  return static_cast<std::uint32_t>(((year - 1980) << 25) | (static_cast<unsigned>(date.month()) << 21) |
                                    (static_cast<unsigned>(date.day()) << 16) | (time.hours().count() << 11) |
                                    (time.minutes().count() << 5) | (time.seconds().count() / 2));
}

// An extended-timestamp block holding the modification time.
std::string TimestampExtra(std::time_t t) {
  // The id "UT" is followed by the length 5 as a 16-bit number, then the flag 1 for a modification
  // time alone; the 4 time bytes complete those 5. The explicit length is needed because the
  // literal contains a zero byte.
  std::string extra("UT\x05\x00\x01", 5);
  const auto v = static_cast<std::uint32_t>(t);
  for (int i = 0; i < 4; ++i) extra.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return extra;
}

// Marks in `used` every glob that matches, so that one matching nothing can
// be told (it is most likely mistyped).
bool Excluded(const std::string& relative, const std::string& name, const std::vector<std::string>& excludes,
              std::vector<bool>& used) {
  // This returns before the globs are tried, so a glob that matches nothing but .git stays
  // unmarked.
  if (name == ".git") return true;  // a repository's own data is never software to install
  bool excluded = false;
  // The loop goes on after a match; stopping there would leave later globs that also match looking
  // unused.
  for (std::size_t i = 0; i < excludes.size(); ++i) {
    if (GlobMatch(excludes[i], relative, true) || GlobMatch(excludes[i], name, false)) excluded = used[i] = true;
  }
  return excluded;
}

// Names as Windows compares them, each with the path that took it first.
using TakenNames = std::map<std::string, std::string>;

// A folder and a file of one name are one name to Windows.
std::string FoldedKey(const AnsiText& name) {
  // The closing "/" is dropped so that a folder "Docs/" and a file "docs" produce the same key and
  // collide in TakenNames.
  std::string key = zip::FoldedName(name);
  if (zip::NamesFolder(key)) key.pop_back();
  return key;
}

// Each kind of problem the walk meets, said once for all the paths that
// have it, in the order first met.
class PathProblems {
 public:
  void Add(const std::string& path, const std::string& single, const std::string& plural, const std::string& wayOut,
           const std::string& detail = {}) {
    // `plural` doubles as the key of a kind, so two calls meant for one group must pass the same
    // text. `wayOut` counts only on the call that creates the group. A vector with a linear search
    // keeps the order first met, and the number of kinds is small.
    auto at = std::find_if(kinds_.begin(), kinds_.end(), [&](const auto& k) { return k.first == plural; });
    if (at == kinds_.end()) at = kinds_.insert(kinds_.end(), {plural, RepeatedProblem(plural, wayOut)});
    at->second.Add(path, path + ": " + single, detail);
  }
  void AppendTo(std::vector<std::string>* errors) const {
    for (const auto& [plural, problem] : kinds_) errors->push_back(problem.Line({}));
  }

 private:
  std::vector<std::pair<std::string, RepeatedProblem>> kinds_;
};

const char kRenameOrExclude[] = "rename them, or leave them out with --exclude";

// What a character Windows refuses in names looks like in a message.
std::string ShownCharacter(unsigned char c) {
  // The index is the character code, 0 to 13: a tab, code 9, gives "a control character (\t)".
  // Codes 14 to 31 have no name here, and what remains is printable and shown in quotes.
  static const char* const kNames[] = {"\\0", "\\x01", "\\x02", "\\x03", "\\x04", "\\x05", "\\x06", "\\a", "\\b", "\\t", "\\n", "\\v", "\\f", "\\r"};
  if (c < sizeof kNames / sizeof *kNames) return std::string("a control character (") + kNames[c] + ")";
  if (c < 0x20) return "a control character";
  return std::string("'") + static_cast<char>(c) + "'";
}

// The rule of Windows a name breaks, said for the name and for a list.
void AddNameProblem(const std::string& path, const AnsiText& name, zip::NameProblem problem, PathProblems& problems) {
  if (problem == zip::NameProblem::kForbiddenCharacter) {
    std::string shown;
    // Steps by whole characters because the second byte of a double-byte character in code page
    // 936 can be 0x7C, the code of "|". A step of one byte could blame a character the name does
    // not have. The loop ends at the first culprit.
    for (std::size_t i = 0; i < name.size() && shown.empty(); i = text::NextCharacter(name, i)) {
      const auto c = static_cast<unsigned char>(name[i]);
      if (c < 0x20 || std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
        shown = ShownCharacter(c);
    }
    return problems.Add(path, "Windows cannot create it: the name has " + shown + ", which Windows does not allow in "
                              "names; rename it, or leave it out with --exclude",
                        "names have a character Windows does not allow in names (< > : \" | ? * or a control "
                        "character)", kRenameOrExclude, "(" + shown + ")");
  }
  if (problem == zip::NameProblem::kDeviceName)
    return problems.Add(path, "Windows cannot create it: a part of its name is a device name on Windows (CON, PRN, "
                              "AUX, NUL, COM1-9, LPT1-9, with any extension); rename it, or leave it out with --exclude",
                        "names have a part that is a device name on Windows (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with "
                        "any extension)", kRenameOrExclude);
  if (problem == zip::NameProblem::kDroppedEnding)
    return problems.Add(path, "Windows cannot create it under this name: a part of it ends in a dot or a space, which "
                              "Windows drops; rename it, or leave it out with --exclude",
                        "names have a part ending in a dot or a space, which Windows drops", kRenameOrExclude);
  // The remaining problems share one sentence. `text` is also part of the plural, so problems with
  // different texts form separate groups.
  const std::string text(zip::WindowsNameText(problem));
  problems.Add(path,
               "Windows cannot create it under this name: " + text + "; rename it, or leave it out with --exclude",
               "names Windows cannot create (" + text + ")", kRenameOrExclude);
}

// Paths stay UTF-8 text throughout, the names in the archive come from them.
void Walk(const std::string& dir, const std::string& relative, const std::vector<std::string>& excludes,
          std::vector<bool>& used, std::vector<FolderEntry>& out, TakenNames& taken, PathProblems& problems) {
  std::vector<std::string> children;
  std::error_code ec;
  // When the folder cannot be opened the iterator equals the end, so the loop body does not run
  // and `ec` tells this from an empty folder.
  for (const auto& e : fs::directory_iterator(PathFromUtf8(dir), ec)) children.push_back(Utf8FromPath(e.path().filename()));
  if (ec) {
    problems.Add(dir, "cannot list the folder", "folders cannot be listed", {});
    return;
  }
  // The file system lists names in no promised order; sorting makes the archive's order depend on
  // the names alone. It also settles which of two colliding names is reported: "A.txt" sorts
  // first, so "a.txt" gets the message.
  std::sort(children.begin(), children.end());
  // Keeps a root such as "C:\" from getting a second separator.
  const bool separated = !dir.empty() && (dir.back() == '/' || dir.back() == '\\');
  for (const auto& child : children) {
    const std::string rel = relative.empty() ? child : relative + "/" + child;
    // An excluded folder is skipped with its contents, so a glob that would match only inside it
    // is not marked as used.
    if (Excluded(rel, child, excludes, used)) continue;
    const std::string path = separated ? dir + child : dir + "/" + child;
    const auto st = LookAt(path);
    if (!st) {
      problems.Add(path, "cannot be read", "files cannot be read", {});
      continue;
    }
    // Links are refused before the recursion below, so the walk does not follow one out of the
    // folder or round in a circle.
    if (st->kind == FileKind::kLink) {
      problems.Add(path, "symbolic links cannot be installed; copy the file instead, or --exclude it",
                   "symbolic links, which cannot be installed", "copy the files instead, or leave them out with "
                   "--exclude");
      continue;
    }
    const bool folder = st->kind == FileKind::kFolder;
    if (!folder && st->kind != FileKind::kFile) {
      problems.Add(path, "not a regular file or folder; leave it out with --exclude", "files are not regular files or folders",
                   "leave them out with --exclude");
      continue;
    }
    std::size_t bad = 0;
    // The "/" goes on before the conversion and the checks, so these see the name as the archive
    // will hold it. On failure `bad` is the byte position in `utf8Name` of the character that does
    // not fit.
    const std::string utf8Name = rel + (folder ? "/" : "");
    const auto name = text::Utf8ToCp936(utf8Name, &bad);
    if (!name) {
      // At least one byte is shown, even if no character length can be told at that position.
      const std::size_t length = std::max<std::size_t>(1, text::Utf8CharacterAt(utf8Name, bad).length);
      const std::string shown = "'" + utf8Name.substr(bad, length) + "'";
      problems.Add(path, "this name has a character that code page 936 cannot hold (" + shown +
                             "); rename it, or leave it out with --exclude",
                   "names have a character that code page 936 cannot hold", kRenameOrExclude, "(" + shown + ")");
    } else if (const auto problem = zip::PackedNameProblem(*name); problem == zip::NameProblem::kTooLong) {
      problems.Add(path, "the name is longer than Windows paths allow (259 bytes); shorten it, or leave it out with "
                         "--exclude",
                   "names are longer than Windows paths allow (259 bytes)",
                   "shorten them, or leave them out with --exclude");
    } else if (problem == zip::NameProblem::kClimbsOut) {
      problems.Add(path, "Windows reads this name as '..', out of the target folder; rename it, or leave it out "
                         "with --exclude",
                   "names Windows reads as '..', out of the target folder", kRenameOrExclude);
    } else if (problem != zip::NameProblem::kNone) {
      // A name is claimed only after it has passed the checks above, so a refused one does not
      // block another. emplace leaves an existing key alone, and `first->second` is then the path
      // that took the name earlier.
      AddNameProblem(path, *name, problem, problems);
    } else if (const auto [first, fresh] = taken.emplace(FoldedKey(*name), path); !fresh) {
      problems.Add(path, "lands on the same name as " + first->second + " (Windows does not tell letter case apart); rename one, or leave it out with --exclude",
                   "names land on the same file as another once letter case is ignored, as Windows does",
                   kRenameOrExclude, "(as " + first->second + ")");
      continue;  // what it holds would only repeat the message
    } else if (!folder && st->size > kMaxEntrySize) {
      problems.Add(path, "files of 4 GiB or more cannot be installed; leave it out with --exclude", "files are 4 GiB or more, which cannot be "
                   "installed", "leave them out with --exclude");
    } else {
      out.push_back({path, *name, folder, st->size, st->modified});
    }
    // A folder refused for its own name is still entered, so problems further down appear in the
    // same run. Entries can therefore be collected alongside errors, and the caller has to look at
    // the errors before using the list.
    if (folder) Walk(path, rel, excludes, used, out, taken, problems);
  }
}

// minizip's file functions over an ArchiveOutput: the archive is never a
// file of its own, it goes straight where the caller wants it.
struct OutputStream {
  // Not owned.
  ArchiveOutput* out;
  // Moves back when minizip returns to a local header, while `end` stays at the furthest byte
  // written.
  std::uint64_t position = 0;
  std::uint64_t end = 0;
  // Once set it stays set: later writes are refused without reaching the output.
  bool failed = false;
};

// minizip passes what this returns as `stream` to the other callbacks. Handing back `opaque` gives
// them the OutputStream; the archive name and the mode have no use here.
voidpf ZCALLBACK OpenStream(voidpf opaque, const void*, int) { return opaque; }

// Returning less than `size` is how minizip learns that a write failed.
uLong ZCALLBACK WriteStream(voidpf, voidpf stream, const void* from, uLong size) {
  auto* s = static_cast<OutputStream*>(stream);
  if (s->failed || !s->out->WriteAt(s->position, ByteView(static_cast<const char*>(from), size))) {
    s->failed = true;
    return 0;
  }
  s->position += size;
  s->end = std::max(s->end, s->position);
  return size;
}

// A newly created archive is written without being read back, so there is nothing to supply.
uLong ZCALLBACK ReadStream(voidpf, voidpf, void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellStream(voidpf, voidpf stream) { return static_cast<OutputStream*>(stream)->position; }

// Moves the position and touches no output; WriteStream passes the offset on with the next bytes.
long ZCALLBACK SeekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<OutputStream*>(stream);
  const std::uint64_t from = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                             : origin == ZLIB_FILEFUNC_SEEK_CUR ? s->position
                                                                : s->end;
  s->position = from + offset;
  return 0;
}

// There is nothing to release, as the stream is a local variable of ZipEntries and the output
// belongs to the caller.
int ZCALLBACK CloseStream(voidpf, voidpf) { return 0; }

int ZCALLBACK StreamError(voidpf, voidpf stream) { return static_cast<OutputStream*>(stream)->failed ? 1 : 0; }

}  // namespace

// `errors` must not be null, while `unusedExcludes` may be.
std::vector<FolderEntry> CollectFolder(const std::string& folder, const std::vector<std::string>& excludes,
                                       std::vector<std::string>* errors, std::vector<std::string>* unusedExcludes) {
  std::vector<FolderEntry> entries;
  std::error_code ec;
  if (!fs::is_directory(PathFromUtf8(folder), ec)) {
    // Looks at the path itself without following a link, so a link to a missing target is reported
    // as not a folder instead of as absent.
    const bool there = fs::exists(fs::symlink_status(PathFromUtf8(folder), ec));
    errors->push_back(folder + (there ? ": not a folder" : ": does not exist (--dir names the folder to install)"));
    return entries;
  }
  TakenNames taken;
  std::vector<bool> used(excludes.size(), false);
  PathProblems problems;
  Walk(folder, "", excludes, used, entries, taken, problems);
  problems.AppendTo(errors);
  if (unusedExcludes) {
    for (std::size_t i = 0; i < excludes.size(); ++i)
      if (!used[i]) unusedExcludes->push_back(excludes[i]);
  }
  // Said only when `errors` holds nothing yet, since an earlier message may already explain why no
  // entry was collected.
  if (entries.empty() && errors->empty()) errors->push_back(folder + ": nothing to install (the folder is empty)");
  return entries;
}

std::string ZipEntries(const std::vector<FolderEntry>& entries, ArchiveOutput& out, int level,
                       std::optional<std::time_t> latest, Progress* progress, const DeflateSplit& split) {
#if defined(__GLIBC__)
  // Every entry's deflated data comes in a buffer of its own, allocated and
  // freed again. Left to itself glibc may hand that memory back to the
  // kernel after each small file and fault it in anew for the next (with
  // zlib's per-entry state, 20,000 files took 150,000 brk calls and most of
  // their time in the kernel). Keep it.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  // Blocks under 4 MiB come from the heap instead of a mapping of their own that is returned on
  // free, and up to 64 MiB of free heap top is kept. Both settings apply to the whole process.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
  OutputStream stream{&out};
  zlib_filefunc64_def functions{OpenStream, ReadStream, WriteStream, TellStream, SeekStream,
                                CloseStream, StreamError, &stream};
  zipFile zip = zipOpen2_64("archive", APPEND_STATUS_CREATE, nullptr, &functions);
  if (!zip) return "the archive cannot be written";
  // Every file is read and deflated on every core ahead of the writer, a
  // large one in pieces, so no file is ever held whole when it is large.
  std::vector<std::string> paths;
  // The three lists run parallel to `entries`, folders included, so that index `i` means the same
  // entry to the deflater.
  std::vector<std::uint64_t> sizes;
  std::vector<bool> files;
  for (const auto& e : entries) {
    paths.push_back(e.path);
    sizes.push_back(e.size);
    files.push_back(!e.folder);
  }
  ParallelDeflate deflater(paths, sizes, files, level, kParallelWindowBytes, split);
  std::uint64_t done = 0;
  std::string error;
  for (std::size_t i = 0; i < entries.size() && error.empty(); ++i) {
    const FolderEntry& e = entries[i];
    const std::time_t modified = latest ? std::min(e.modified, *latest) : e.modified;
    zip_fileinfo info{};
    info.dosDate = DosTime(modified);
    info.external_fa = zip::ExternalForEntry(e.folder);
    const std::string extra = TimestampExtra(modified);
    DeflatedFile first;
    if (!e.folder) {
      // The first piece is taken before the entry is opened because it tells whether the file is
      // stored or deflated, which the local header must state. A read error at this point also
      // leaves no half-written entry.
      first = deflater.Take(i);
      if (!first.error.empty()) {
        error = first.error;
        break;
      }
    }
    const bool deflated = !e.folder && !first.stored;
    // Raw mode (the 1 after the level) makes minizip write the bytes as they come. The maker
    // version puts 3, Unix, in its high byte, so readers take the upper half of the external
    // attributes as a mode. Flags of 0 leave the name unmarked as UTF-8, as it is in code page
    // 936, and the last 0 asks for no ZIP64 sizes.
    if (zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, extra.data(), static_cast<uInt>(extra.size()), nullptr, 0,
                                nullptr, deflated ? Z_DEFLATED : 0, deflated ? level : 0, 1, -MAX_WBITS, 8,
                                Z_DEFAULT_STRATEGY, nullptr, 0, (3u << 8) | 20u, 0, 0) != ZIP_OK) {
      error = e.path + ": cannot be added to the archive";
      break;
    }
    bool ok = true;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    DeflatedFile piece = std::move(first);
    for (std::size_t p = 0, pieces = e.folder ? 0 : deflater.Pieces(i); ok && p < pieces; ++p) {
      if (p > 0) piece = deflater.Take(i, p);
      if (!piece.error.empty()) {
        error = piece.error;
        break;
      }
      ok = zipWriteInFileInZip(zip, piece.bytes(), static_cast<unsigned>(piece.dataSize)) == ZIP_OK;
      // Pieces are checksummed separately, and crc32_combine joins the sums as if the data had
      // been read in one go. It needs the uncompressed length, `size`, whereas `dataSize` counts
      // the bytes written. For the first piece, combining with 0 gives its own checksum.
      crc = static_cast<std::uint32_t>(crc32_combine(crc, piece.crc, static_cast<z_off_t>(piece.size)));
      size += piece.size;
      done += piece.size;
      if (progress) progress->Update(done);
    }
    if (!error.empty()) break;
    // In raw mode minizip has not seen the original data, so its size and checksum are supplied
    // here.
    ok = ok && zipCloseFileInZipRaw64(zip, size, crc) == ZIP_OK;
    // The entry is complete: minizip has been back to its local header.
    ok = ok && out.Settled(stream.end);
    // A refused write is no fault of this entry, so the message leaves out its path.
    if (!ok && stream.failed) error = "the archive cannot be written";
    if (!ok && !stream.failed) error = e.path + ": cannot be read, compressed or added to the archive";
    if (progress) progress->Update(done);
  }
  // Runs after an error too, because zipClose also frees minizip's handle. After success it writes
  // the central directory and the end record, so the last Settled() covers the whole archive. An
  // earlier error keeps its message.
  const bool closed = zipClose(zip, nullptr) == ZIP_OK && out.Settled(stream.end);
  if (!closed && error.empty()) error = "the archive cannot be written";
  return error;
}

}  // namespace sfx::packer
