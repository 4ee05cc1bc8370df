#include "archive_check.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <set>
#include <vector>

#include "host/file_system.h"
#include "text/ansi_text.h"
#include "text/codepage.h"
#include "unzip/archive_start.h"
#include "unzip/dry_run_file_system.h"
#include "unzip/extract_all.h"
#include "unzip/zip_entry_info.h"
#include "zip/end_record.h"
#include "zip/entry_attributes.h"
#include "zip/entry_name.h"
#include "zip/extra_field.h"
#include "zip/zip_format.h"
#include "opened_zip.h"

namespace sfx::packer {
namespace {

// A ZIP of nothing is its end record alone, which minizip cannot open (it
// never finds a record at offset 0), so it is recognised here to say so.
bool IsEndRecordOnly(OpenedZip& zip) {
  if (zip.size() > zip::kEndRecordSearchSpan) return false;
  const auto record = zip::ReadEndRecord(zip.Tail(zip.size()), 0);
  return record && record->entriesOnDisk == 0 && record->entries == 0 &&
         record->commentLength == zip.size() - zip::kEndRecordSize;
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
  Failure unreadable;
  auto archive = OpenedZip::Open(path, &unreadable);
  if (!archive) return unreadable.Text();
  if (!archive->get()) return IsEndRecordOnly(*archive) ? "the archive has no entries" : "not a readable ZIP archive";
  // The installer reads 32-bit sizes and offsets only.
  const auto end = zip::FindEndRecord(archive->Tail(zip::kEndRecordSearchSpan + zip::kZip64EndLocatorSize));
  if (end && end->zip64Locator) return "the archive is in the ZIP64 form, which the installer cannot read";
  std::set<std::string> folders;
  std::vector<Span> spans;
  std::vector<char> extra(65536);
  int rc = unzGoToFirstFile(archive->get());
  if (rc == UNZ_END_OF_LIST_OF_FILE) return "the archive has no entries";
  for (; rc == UNZ_OK; rc = unzGoToNextFile(archive->get())) {
    unz_file_info64 info{};
    std::vector<char> raw(65536);
    if (unzGetCurrentFileInfo64(archive->get(), &info, raw.data(), raw.size(), extra.data(), extra.size(), nullptr,
                                0) != UNZ_OK)
      return "an entry's record cannot be read";
    // Judged as the installer will see it: cut at a zero byte, converted
    // from UTF-8 when flagged so.
    const ByteView stored(raw.data(), info.size_filename);
    const auto flags = static_cast<std::uint16_t>(info.flag);
    const auto installed = zip::InstalledName(stored, flags);
    // A UTF-8 name code page 936 cannot hold is shown as it is stored.
    const std::string shown =
        installed ? text::Cp936ToUtf8Lossy(*installed) : std::string(stored.substr(0, stored.find('\0')));
    const std::string entry = "entry '" + shown + "' ";
    if (!installed) return entry + "has a character that code page 936 cannot hold";
    std::string name = *installed;
    if (const zip::NameProblem problem = zip::PackedNameProblem(name); problem != zip::NameProblem::kNone)
      return entry + "would not install: " + zip::DescribeNameProblem(problem);
    for (std::size_t i = 0; i < name.size(); i = text::NextCharacter(name, i)) {
      if (name[i] == '\\') name[i] = '/';
    }
    if (flags & zip::kFlagEncrypted) return entry + "is encrypted; the installer cannot decrypt it";
    if (!zip::IsReadableMethod(info.compression_method))
      return entry + "uses compression method " + std::to_string(info.compression_method) +
             "; only stored and deflated entries can be installed";
    // A ZIP64 block replaces 32-bit fields that read 0xFFFFFFFF: the
    // installer would take those values as they stand.
    if (zip::HasZip64Block(ByteView(extra.data(), std::min<std::size_t>(info.size_file_extra, extra.size()))))
      return entry + "has ZIP64 fields, which the installer cannot read";
    if (info.uncompressed_size >= zip::kZip64Marker || info.compressed_size >= zip::kZip64Marker)
      return entry + "is 4 GiB or larger";
    if (unzOpenCurrentFile(archive->get()) == UNZ_OK) {
      const std::uint64_t data = unzGetCurrentFileZStreamPos64(archive->get());
      unzCloseCurrentFile(archive->get());
      const std::uint64_t header = zip::kLocalHeaderSize + info.size_filename;
      spans.push_back({data >= header ? data - header : 0, data + info.compressed_size, shown});
    }
    const bool folder =
        unzip::IsFolderEntry(name, zip::AttributesFromExternal(static_cast<std::uint32_t>(info.external_fa)));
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
  archive.reset();  // the dry run opens the file again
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
