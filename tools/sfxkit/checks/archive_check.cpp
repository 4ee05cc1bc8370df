#include "archive_check.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <vector>

#include "host/file_system.h"
#include "unzip/archive_start.h"
#include "unzip/dry_run_file_system.h"
#include "unzip/extract_all.h"

#include "text/ansi_text.h"
#include "unzip/entry_name.h"
#include "unzip/zip_entry_info.h"
#include "text/codepage.h"
#include "file_access.h"
#include "utf8_path.h"
#include "zip_file_io.h"

namespace sfx::packer {
namespace {

constexpr unsigned long kUtf8NameFlag = 1u << 11;
constexpr unsigned long kEncryptedFlag = 1u;

class Archive {
 public:
  explicit Archive(const std::string& path) : io_(ZipFileFunctions()), file_(unzOpen2_64(path.c_str(), &io_)) {}
  ~Archive() {
    if (file_) unzClose(file_);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  unzFile get() const { return file_; }

 private:
  zlib_filefunc64_def io_;
  unzFile file_;
};

// A ZIP of nothing is its end record alone, which minizip cannot open (it
// never finds a record at offset 0), so it is recognised here to say so.
bool IsEndRecordOnly(const std::string& path) {
  std::FILE* f = OpenFile(path, "rb");
  if (!f) return false;
  unsigned char record[22 + 65535];
  const std::size_t n = std::fread(record, 1, sizeof record, f);
  std::fclose(f);
  return n >= 22 && record[0] == 'P' && record[1] == 'K' && record[2] == 5 && record[3] == 6 && record[8] == 0 &&
         record[9] == 0 && record[10] == 0 && record[11] == 0 && n == 22u + (record[20] | record[21] << 8);
}

// Whether the archive ends with the ZIP64 form of the end record: the
// installer reads 32-bit sizes and offsets only.
bool HasZip64EndLocator(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  const std::streamoff tail = std::min<std::streamoff>(size, 22 + 0xFFFF + 20);
  std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(tail, 0)), '\0');
  in.seekg(size - tail);
  in.read(bytes.data(), tail);
  const std::size_t end = bytes.rfind(std::string_view("PK\x05\x06", 4));
  return end != std::string::npos && end >= 20 && bytes.compare(end - 20, 4, std::string_view("PK\x06\x07", 4)) == 0;
}

bool HasZip64Block(const std::vector<char>& extra, std::size_t length) {
  for (std::size_t at = 0; at + 4 <= length;) {
    const auto id = static_cast<unsigned>(static_cast<unsigned char>(extra[at])) |
                    static_cast<unsigned>(static_cast<unsigned char>(extra[at + 1])) << 8;
    const auto size = static_cast<std::size_t>(static_cast<unsigned char>(extra[at + 2])) |
                      static_cast<std::size_t>(static_cast<unsigned char>(extra[at + 3])) << 8;
    if (id == 0x0001) return true;
    at += 4 + size;
  }
  return false;
}

// Where an entry's bytes lie in the file: its local header through its data.
struct Span {
  std::uint64_t start;
  std::uint64_t end;
  std::string entry;
};

// The installer's own extraction, run over the archive without writing:
// every header, method, size, inflation and CRC-32 as the installer meets
// them, and names that would land on one file.
std::string DryRun(const std::string& path) {
  auto ansiPath = text::Utf8ToCp936(path);
  if (!ansiPath) ansiPath = path;
  unzip::DryRunFileSystem dry(host::RealFileSystem(), *ansiPath);
  unzip::ExtractFailure failure;
  unzip::ExtractExtras extras;
  extras.failure = &failure;
  const std::int32_t result = unzip::ExtractAll(dry, *ansiPath, AnsiText("C:\\sfxkit-check"), nullptr, extras);
  if (result == unzip::kExtractDone) return {};
  const std::string reason = dry.problem().empty() ? failure.reason : dry.problem();
  if (failure.entry < 0 || (failure.name.empty() && failure.reason != "its name is empty"))
    return "the installer could not extract this archive: " + reason;
  return "entry " + std::to_string(failure.entry) + " '" + text::Cp936ToUtf8Lossy(failure.name) +
         "' would not install: " + reason;
}

}  // namespace

std::string CheckArchiveStart(ByteView zip) {
  if (zip.empty()) return "the archive is empty";
  switch (unzip::JudgeArchiveStart(zip)) {
    case unzip::ArchiveStart::kNoLocalHeader:
      return "the archive does not start with a ZIP local header";
    case unzip::ArchiveStart::kFirstNameEmpty:
      return "the archive's first entry has an empty name; the installer would refuse it";
    case unzip::ArchiveStart::kAccepted:
      break;
  }
  return {};
}

std::string CheckArchiveEntries(const std::string& path) {
  if (auto problem = ReadableFileProblem(path)) return problem->Text();
  Archive archive(path);
  if (!archive.get()) return IsEndRecordOnly(path) ? "the archive has no entries" : "not a readable ZIP archive";
  if (HasZip64EndLocator(path)) return "the archive is in the ZIP64 form, which the installer cannot read";
  std::set<std::string> folders;
  std::vector<Span> spans;
  std::vector<char> extra(65536);
  int rc = unzGoToFirstFile(archive.get());
  if (rc == UNZ_END_OF_LIST_OF_FILE) return "the archive has no entries";
  for (; rc == UNZ_OK; rc = unzGoToNextFile(archive.get())) {
    unz_file_info64 info{};
    std::vector<char> raw(65536);
    if (unzGetCurrentFileInfo64(archive.get(), &info, raw.data(), raw.size(), extra.data(), extra.size(), nullptr, 0) !=
        UNZ_OK)
      return "an entry's record cannot be read";
    std::string name(raw.data(), info.size_filename);
    const std::string shown = (info.flag & kUtf8NameFlag) ? name : text::Cp936ToUtf8Lossy(name);
    const std::string entry = "entry '" + shown + "' ";
    if (info.flag & kUtf8NameFlag) {
      auto converted = text::Utf8ToCp936(name);
      if (!converted) return entry + "has a character that code page 936 cannot hold";
      name = *converted;
    }
    if (name.size() > unzip::kMaxNameBytes)
      return entry + "has a name longer than " + std::to_string(unzip::kMaxNameBytes) + " bytes";
    for (std::size_t i = 0; i < name.size(); i = text::NextCharacter(name, i)) {
      if (name[i] == '\\') name[i] = '/';
    }
    if (name.empty()) return entry + "has an empty name";
    if (unzip::EscapesTarget(name)) return entry + "would land outside the target folder (a '..', a drive or a root)";
    if (info.flag & kEncryptedFlag) return entry + "is encrypted; the installer cannot decrypt it";
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
      return entry + "uses compression method " + std::to_string(info.compression_method) +
             "; only stored and deflated entries can be installed";
    // A ZIP64 block replaces 32-bit fields that read 0xFFFFFFFF: the
    // installer would take those values as they stand.
    if (HasZip64Block(extra, info.size_file_extra)) return entry + "has ZIP64 fields, which the installer cannot read";
    if (info.uncompressed_size >= 0xFFFFFFFFull || info.compressed_size >= 0xFFFFFFFFull)
      return entry + "is 4 GiB or larger";
    if (unzOpenCurrentFile(archive.get()) == UNZ_OK) {
      const std::uint64_t data = unzGetCurrentFileZStreamPos64(archive.get());
      unzCloseCurrentFile(archive.get());
      const std::uint64_t header = 30 + info.size_filename;
      spans.push_back({data >= header ? data - header : 0, data + info.compressed_size, shown});
    }
    const bool folder = unzip::IsFolderEntry(name, unzip::AttributesFromExternal(info.external_fa));
    // Every folder on the way must have come earlier: the installer creates
    // folders only from their own entries.
    for (std::size_t slash = name.find('/'); slash != std::string::npos && slash + 1 < name.size();
         slash = name.find('/', slash + 1)) {
      if (!folders.count(name.substr(0, slash + 1)))
        return entry + "comes before an entry for its folder '" + text::Cp936ToUtf8Lossy(name.substr(0, slash + 1)) +
               "'; build from the folder with --dir, which writes them in order";
    }
    if (folder) folders.insert(name.back() == '/' ? name : name + "/");
  }
  if (rc != UNZ_END_OF_LIST_OF_FILE) return "the central directory cannot be read";
  // Entries that share their bytes make a small archive extract to far more
  // than it holds; no archiver writes them.
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
  for (std::size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].start < spans[i - 1].end)
      return "entry '" + spans[i].entry + "' overlaps the bytes of entry '" + spans[i - 1].entry + "'";
  }
  return DryRun(path);
}

}  // namespace sfx::packer
