/*
 * Zips a folder tree depth first in a single pass. ZipFolder opens the archive, Add checks each
 * path, has Write store its entry and then recurses into the children, and Write feeds the data to
 * minizip. Errors travel up as text, with an empty string for success; the first one ends the
 * walk, but the archive is still closed.
 */
#include "folder_zip.h"

#include <minizip/zip.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "text/codepage.h"

namespace sfx::packer {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kDosDirectory = 0x10;
constexpr std::uint32_t kDosArchive = 0x20;
constexpr std::uint64_t kMaxEntrySize = 0xFFFFFFFFull;  // the installer reads 32-bit sizes

// The installer takes DOS times as UTC, so they are written in UTC.
std::uint32_t DosTime(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  if (tm.tm_year < 80) return (1u << 21) | (1u << 16);  // 1980-01-01, the earliest DOS date
  // Packed as 7 bits of year since 1980, 4 of month, 5 of day, 5 of hour, 6 of minute and 5 of
  // seconds halved. 12:34:57 gives 12, 34 and 28, so the odd second is lost; tm_mon counts from 0,
  // hence the + 1.
  return static_cast<std::uint32_t>(((tm.tm_year - 80) << 25) | ((tm.tm_mon + 1) << 21) | (tm.tm_mday << 16) |
                                    (tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

// An extended-timestamp block holding the modification time.
std::string TimestampExtra(std::time_t t) {
  // The length is passed because the block holds a zero byte, at which a plain C string would end.
  // The 5 inside it counts the flag byte and the four time bytes that follow, lowest first.
  std::string extra("UT\x05\x00\x01", 5);
  const auto v = static_cast<std::uint32_t>(t);
  for (int i = 0; i < 4; ++i) extra.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return extra;
}

class FolderZipper {
 public:
  FolderZipper(zipFile zip, int level) : zip_(zip), level_(level) {}

  std::string Add(const fs::path& path, const std::string& relativeUtf8) {
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and the next check could not see one.
    if (lstat(path.c_str(), &st) != 0) return path.string() + ": cannot be read";
    if (S_ISLNK(st.st_mode)) return path.string() + ": symbolic links cannot be installed; copy the file instead";
    const bool folder = S_ISDIR(st.st_mode);
    if (!folder && !S_ISREG(st.st_mode)) return path.string() + ": not a regular file or folder";
    // The top folder comes in with an empty name and gets no entry of its own, only its contents
    // do.
    if (!relativeUtf8.empty()) {
      std::size_t bad = 0;
      const auto name = text::Utf8ToCp936(relativeUtf8 + (folder ? "/" : ""), &bad);
      if (!name) return path.string() + ": this name has a character that code page 936 cannot hold";
      // Counted in code page 936 bytes, so a Chinese character takes two, and a folder's closing
      // "/" counts too.
      if (name->size() > 259) return path.string() + ": the name is longer than Windows paths allow (259 bytes)";
      if (!folder && static_cast<std::uint64_t>(st.st_size) > kMaxEntrySize)
        return path.string() + ": files of 4 GiB or more cannot be installed";
      if (auto error = Write(*name, folder, st, path); !error.empty()) return error;
    }
    if (!folder) return {};
    std::vector<fs::path> children;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(path, ec)) children.push_back(e.path());
    if (ec) return path.string() + ": cannot list the folder";
    // directory_iterator promises no order; sorting makes the order of entries the same on each
    // run.
    std::sort(children.begin(), children.end());
    for (const auto& child : children) {
      const std::string rel = (relativeUtf8.empty() ? "" : relativeUtf8 + "/") + child.filename().string();
      if (auto error = Add(child, rel); !error.empty()) return error;
    }
    return {};
  }

 private:
  std::string Write(const std::string& name, bool folder, const struct stat& st, const fs::path& path) {
    zip_fileinfo info{};
    info.dosDate = DosTime(st.st_mtime);
    // DOS attributes below, the Unix mode above: owner-write set, so the
    // installer does not mark the files read-only.
    info.external_fa = (folder ? kDosDirectory : kDosArchive) |
                       (static_cast<std::uint32_t>(folder ? 040755 : 0100644) << 16);
    const std::string extra = TimestampExtra(st.st_mtime);
    const int method = folder ? 0 : Z_DEFLATED;
    // The timestamp block goes into the local header only. Negative window bits ask for raw
    // deflate without a zlib header, as ZIP needs. The 3 in the high byte says Unix made the
    // entry, so the upper half of external_fa is read as a mode.
    if (zipOpenNewFileInZip4_64(zip_, name.c_str(), &info, extra.data(), static_cast<uInt>(extra.size()), nullptr, 0,
                                nullptr, method, folder ? 0 : level_, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                (3u << 8) | 20u, 0, 0) != ZIP_OK)
      return path.string() + ": cannot be added to the archive";
    if (!folder) {
      std::FILE* in = std::fopen(path.c_str(), "rb");
      if (!in) return path.string() + ": cannot be read";
      std::vector<char> buffer(1 << 16);
      std::size_t n;
      bool ok = true;
      while (ok && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        ok = zipWriteInFileInZip(zip_, buffer.data(), static_cast<unsigned>(n)) == ZIP_OK;
      // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
      ok = ok && !std::ferror(in);
      std::fclose(in);
      if (!ok) return path.string() + ": cannot be read or compressed";
    }
    if (zipCloseFileInZip(zip_) != ZIP_OK) return path.string() + ": cannot be added to the archive";
    return {};
  }

  zipFile zip_;
  int level_;
};

}  // namespace

std::string ZipFolder(const std::string& folder, const std::string& zipPath, int level) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return folder + ": not a folder";
  zipFile zip = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return zipPath + ": cannot be written";
  std::string error = FolderZipper(zip, level).Add(folder, "");
  // zipClose writes the central directory, so it can fail after every entry went well. It runs
  // after a failed walk too, to release the archive, and then the earlier error is the one
  // reported.
  if (zipClose(zip, nullptr) != ZIP_OK && error.empty()) error = zipPath + ": cannot be written";
  return error;
}

}  // namespace sfx::packer
