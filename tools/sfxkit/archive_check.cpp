#include "archive_check.h"

#include <minizip/unzip.h>

#include <set>
#include <vector>

#include "text/ansi_text.h"
#include "text/codepage.h"

namespace sfx::packer {
namespace {

constexpr unsigned long kUtf8NameFlag = 1u << 11;
constexpr unsigned long kEncryptedFlag = 1u;

// Why a name would leave the target folder, or empty.
std::string Escapes(const std::string& name) {
  if (name.empty()) return "has an empty name";
  if (name[0] == '/' || name[0] == '\\') return "starts at the root of the drive";
  if (name.size() > 1 && name[1] == ':') return "names a drive";
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return "climbs out of the target folder with '..'";
    start = end + 1;
  }
  return {};
}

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

}  // namespace

std::string CheckArchiveEntries(const std::string& path) {
  Archive archive(path);
  if (!archive.get()) return "not a readable ZIP archive";
  std::set<std::string> folders;
  int rc = unzGoToFirstFile(archive.get());
  if (rc == UNZ_END_OF_LIST_OF_FILE) return "the archive has no entries";
  for (; rc == UNZ_OK; rc = unzGoToNextFile(archive.get())) {
    unz_file_info64 info{};
    std::vector<char> raw(65536);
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
      if (text::IsLeadByte(name[i])) ++i;
      else if (name[i] == '\\') name[i] = '/';
    }
    if (auto why = Escapes(name); !why.empty()) return entry + why;
    if (info.flag & kEncryptedFlag) return entry + "is encrypted; the installer cannot decrypt it";
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
      return entry + "uses compression method " + std::to_string(info.compression_method) +
             "; only stored and deflated entries can be installed";
    if (info.uncompressed_size > 0xFFFFFFFFull || info.compressed_size > 0xFFFFFFFFull)
      return entry + "is 4 GiB or larger";
    const bool folder = name.back() == '/' || (info.external_fa & 0x10) || (info.external_fa & 0x40000000);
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
  return {};
}

}  // namespace sfx::packer
