/*
 * Walks the central directory once, in its stored order, and returns the first reason an entry
 * would not install, or an empty string when none is found. Each name is first brought to code
 * page 936 with forward slashes, so that the length, path and folder checks all judge the same
 * form. Folder entries seen so far gather in a set that later entries are checked against, which
 * makes the order of entries part of what is tested. Entry data is neither opened nor inflated
 * here.
 */
#include "archive_check.h"

#include <minizip/unzip.h>

#include <cstdio>
#include <set>
#include <vector>

#include "text/ansi_text.h"
#include "unzip/entry_name.h"
#include "text/codepage.h"

namespace sfx::packer {
namespace {

constexpr unsigned long kUtf8NameFlag = 1u << 11;
constexpr unsigned long kEncryptedFlag = 1u;

// Owns the minizip handle, so each early return in the check closes it. The handle is null when
// the open failed: test get() before passing it on.
class Archive {
 public:
  explicit Archive(const std::string& path) : file_(unzOpen64(path.c_str())) {}
  ~Archive() {
    if (file_) unzClose(file_);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  unzFile get() const { return file_; }

 private:
  unzFile file_;
};

// A ZIP of nothing is its end record alone, which minizip cannot open (it
// never finds a record at offset 0), so it is recognised here to say so.
bool IsEndRecordOnly(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char record[22 + 65535];
  const std::size_t n = std::fread(record, 1, sizeof record, f);
  std::fclose(f);
  // Both entry counts (bytes 8 to 11) must be zero, and the comment length in bytes 20 and 21, low
  // byte first, must account for the rest of the file: a 5-byte comment needs n == 27.
  return n >= 22 && record[0] == 'P' && record[1] == 'K' && record[2] == 5 && record[3] == 6 && record[8] == 0 &&
         record[9] == 0 && record[10] == 0 && record[11] == 0 && n == 22u + (record[20] | record[21] << 8);
}

}  // namespace

std::string CheckArchiveEntries(const std::string& path) {
  Archive archive(path);
  if (!archive.get()) return IsEndRecordOnly(path) ? "the archive has no entries" : "not a readable ZIP archive";
  std::set<std::string> folders;
  int rc = unzGoToFirstFile(archive.get());
  if (rc == UNZ_END_OF_LIST_OF_FILE) return "the archive has no entries";
  for (; rc == UNZ_OK; rc = unzGoToNextFile(archive.get())) {
    unz_file_info64 info{};
    std::vector<char> raw(65536);
    // A ZIP name length is a 16-bit field, so 65536 bytes hold any name whole and size_filename
    // never runs past the buffer.
    if (unzGetCurrentFileInfo64(archive.get(), &info, raw.data(), raw.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
      return "an entry's record cannot be read";
    std::string name(raw.data(), info.size_filename);
    const std::string shown = (info.flag & kUtf8NameFlag) ? name : text::Cp936ToUtf8Lossy(name);
    const std::string entry = "entry '" + shown + "' ";
    if (info.flag & kUtf8NameFlag) {
      auto converted = text::Utf8ToCp936(name);
      if (!converted) return entry + "has a character that code page 936 cannot hold";
      name = *converted;
    }
    if (name.size() > 259) return entry + "has a name longer than 259 bytes";
    for (std::size_t i = 0; i < name.size(); ++i) {
      // The second byte of a double-byte character can equal a backslash; stepping over it keeps
      // such a character from being split into a false path separator.
      if (text::IsLeadByte(name[i])) ++i;
      else if (name[i] == '\\') name[i] = '/';
    }
    if (name.empty()) return entry + "has an empty name";
    if (unzip::EscapesTarget(name)) return entry + "would land outside the target folder (a '..', a drive or a root)";
    if (info.flag & kEncryptedFlag) return entry + "is encrypted; the installer cannot decrypt it";
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
      return entry + "uses compression method " + std::to_string(info.compression_method) +
             "; only stored and deflated entries can be installed";
    if (info.uncompressed_size > 0xFFFFFFFFull || info.compressed_size > 0xFFFFFFFFull)
      return entry + "is 4 GiB or larger";
    // A folder entry may lack the closing slash and be marked in its attributes alone, so the name
    // by itself does not decide.
    const bool folder = unzip::NamesFolder(name) || (info.external_fa & 0x10) || (info.external_fa & 0x40000000);
    // Every folder on the way must have come earlier: the installer creates
    // folders only from their own entries.
    for (std::size_t slash = name.find('/'); slash != std::string::npos && slash + 1 < name.size();
         slash = name.find('/', slash + 1)) {
      // For "a/b/c.txt" this looks up "a/" and then "a/b/". For the folder "a/b/" the loop stops
      // before its last slash, so an entry is not asked to precede itself.
      if (!folders.count(name.substr(0, slash + 1)))
        return entry + "comes before an entry for its folder '" + text::Cp936ToUtf8Lossy(name.substr(0, slash + 1)) +
               "'; build from the folder with --dir, which writes them in order";
    }
    // Stored with a closing slash, because the lookups above include it.
    if (folder) folders.insert(name.back() == '/' ? name : name + "/");
  }
  // The loop ends on any code but UNZ_OK; only the end-of-list code proves that every entry was
  // seen.
  if (rc != UNZ_END_OF_LIST_OF_FILE) return "the central directory cannot be read";
  return {};
}

}  // namespace sfx::packer
