#include "unzip/zip_entry_reader.h"

#include <minizip/unzip.h>

#include "text/codepage.h"
#include "unzip/archive_stream.h"
#include "unzip/file_times.h"

namespace sfx::unzip {
namespace {

// Uncompressed data goes to the file in chunks of this size. Bigger chunks
// than the classic 16 KiB mean fewer writes and let zlib copy less of its
// output into its window; the data and the files are the same.
constexpr unsigned kChunkSize = 256 * 1024;

unzFile Zip(void* z) { return static_cast<unzFile>(z); }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The bytes before the last "/" or "\\" byte, found byte by byte.
AnsiText FolderPart(const AnsiText& path) {
  for (std::size_t i = path.size(); i-- > 0;) {
    if (IsSeparator(path[i])) return path.substr(0, i);
  }
  return {};
}

bool IsRelativeWithoutParent(const AnsiText& folder) {
  if (IsSeparator(folder[0]) || (folder.size() > 1 && folder[1] == ':')) return false;
  return text::Find(folder, "..\\") == -1 && text::Find(folder, "../") == -1;
}

}  // namespace

ZipEntryReader::ZipEntryReader(host::FileSystem& fs) : fs_(fs), scratch_(65536) {}

ZipEntryReader::~ZipEntryReader() { CloseArchive(); }

int ZipEntryReader::OpenArchive(const AnsiText& path) {
  CloseArchive();
  baseFolder_ = fs_.CurrentFolder() + "\\";
  auto file = fs_.OpenRead(path);
  if (!file) return kCannotOpen;
  stream_ = std::make_unique<ArchiveStream>(std::move(file));
  zlib_filefunc64_def hooks = stream_->Hooks();
  zip_ = unzOpen2_64(path.c_str(), &hooks);
  unz_global_info64 global{};
  if (zip_ && unzGetGlobalInfo64(Zip(zip_), &global) != UNZ_OK) CloseArchive();
  if (!zip_) {
    // minizip has closed the file through the hooks when it failed.
    stream_.reset();
    return kCannotOpen;
  }
  entryCount_ = static_cast<std::int64_t>(global.number_entry);
  position_ = 0;
  openEntry_ = -1;
  cachedIndex_ = -1;
  return kReaderOk;
}

void ZipEntryReader::CloseOpenEntry() {
  if (openEntry_ == -1) return;
  unzCloseCurrentFile(Zip(zip_));
  openEntry_ = -1;
}

void ZipEntryReader::CloseArchive() {
  if (zip_) {
    CloseOpenEntry();
    unzClose(Zip(zip_));  // closes the file through the hooks
    zip_ = nullptr;
  }
  stream_.reset();
  entryCount_ = 0;
  position_ = -1;
  cachedIndex_ = -1;
}

int ZipEntryReader::MoveTo(std::int32_t index) {
  if (position_ < 0 || index < position_) {
    if (unzGoToFirstFile(Zip(zip_)) != UNZ_OK) {
      position_ = -1;
      return kBadCentralRecord;
    }
    position_ = 0;
  }
  while (position_ < index) {
    if (unzGoToNextFile(Zip(zip_)) != UNZ_OK) {
      position_ = -1;
      return kBadCentralRecord;
    }
    ++position_;
  }
  return kReaderOk;
}

int ZipEntryReader::GetEntryInfo(std::int32_t index, ZipEntryInfo& info) {
  if (!zip_ || index < 0 || index >= entryCount_) return kIndexPastEnd;
  CloseOpenEntry();
  if (index != cachedIndex_) {
    if (int code = ReadEntryInfo(index); code != kReaderOk) return code;
  }
  info = cachedInfo_;
  return kReaderOk;
}

int ZipEntryReader::ReadEntryInfo(std::int32_t index) {
  if (int code = MoveTo(index); code != kReaderOk) return code;
  unzFile zip = Zip(zip_);
  unz_file_info64 central{};
  char* name = scratch_.data();
  if (unzGetCurrentFileInfo64(zip, &central, name, static_cast<uLong>(scratch_.size()), nullptr, 0, nullptr, 0) !=
      UNZ_OK) {
    return kBadCentralRecord;
  }
  ZipEntryInfo info;
  info.index = index;
  info.name.assign(name, central.size_filename);

  // minizip itself lets method 12 through its local-header check and would
  // then copy the compressed bytes as they are; only 0 and 8 are data here.
  if (central.compression_method != 0 && central.compression_method != 8) return kBadLocalHeader;
  // Opening the data is where minizip compares the local header with the
  // central record; it also finds the local extra field.
  if (unzOpenCurrentFile(zip) != UNZ_OK) return kBadLocalHeader;
  const int extraLength = unzGetLocalExtrafield(zip, nullptr, 0);
  const int got = extraLength > 0 ? unzGetLocalExtrafield(zip, scratch_.data(), static_cast<unsigned>(extraLength)) : 0;
  unzCloseCurrentFile(zip);
  if (extraLength < 0 || got != extraLength) return kExtraFieldUnreadable;
  const ByteView extra(scratch_.data(), static_cast<std::size_t>(extraLength));

  // Bit 11: the archive stores the name as UTF-8. Windows would show those
  // bytes as code page 936 and create files under garbled names.
  if (central.flag & 0x800) {
    auto converted = text::Utf8ToCp936(info.name);
    if (!converted) return kNameNotConvertible;
    info.name = std::move(*converted);
  }
  info.attributes = AttributesFromExternal(static_cast<std::uint32_t>(central.external_fa));
  info.compressedSize = central.compressed_size;
  info.uncompressedSize = central.uncompressed_size;
  const auto dos = static_cast<std::uint32_t>(central.dosDate);
  if (auto t = DosDateTimeToFileTime(static_cast<std::uint16_t>(dos >> 16), static_cast<std::uint16_t>(dos))) {
    info.accessTime = info.creationTime = info.writeTime = *t;
  }
  ApplyExtendedTimestamp(extra, info);

  cachedInfo_ = std::move(info);
  cachedIndex_ = index;
  return kReaderOk;
}

void ZipEntryReader::CreateRelativeFolders(const AnsiText& folder) {
  for (std::size_t i = 0; i < folder.size(); ++i) {
    if (IsSeparator(folder[i])) fs_.CreateFolder(baseFolder_ + folder.substr(0, i));
  }
  fs_.CreateFolder(baseFolder_ + folder);
}

int ZipEntryReader::ExtractEntry(std::int32_t index, const AnsiText& filePath) {
  CloseOpenEntry();
  if (!zip_ || index < 0 || index >= entryCount_) return kIndexPastEnd;
  ZipEntryInfo info;
  if (int code = GetEntryInfo(index, info); code != kReaderOk) return code;
  if (int code = MoveTo(index); code != kReaderOk) return code;

  const AnsiText folder = FolderPart(filePath);
  if (!folder.empty() && IsRelativeWithoutParent(folder)) CreateRelativeFolders(folder);

  auto file = fs_.Create(filePath, info.attributes);
  if (!file) return kCannotOpen;

  unzFile zip = Zip(zip_);
  bool failed = unzOpenCurrentFile(zip) != UNZ_OK;
  if (!failed) openEntry_ = index;
  std::uint64_t written = 0;
  chunk_.resize(kChunkSize);
  char* buffer = chunk_.data();
  while (!failed) {
    const int n = unzReadCurrentFile(zip, buffer, kChunkSize);
    if (n == 0) break;
    if (n < 0 || !file->Write(buffer, static_cast<std::size_t>(n))) {
      failed = true;
      break;
    }
    written += static_cast<std::uint64_t>(n);
  }
  // A deflate stream that ends early leaves the file short without any
  // error from the reads, and minizip then skips its CRC check.
  if (written != info.uncompressedSize) failed = true;
  if (!failed && file->IsDiskFile()) file->SetTimes(info.creationTime, info.accessTime, info.writeTime);
  if (!file->Close()) failed = true;
  if (openEntry_ != -1) {
    // A CRC mismatch is damaged data, not something to install silently.
    if (unzCloseCurrentFile(zip) != UNZ_OK) failed = true;
    openEntry_ = -1;
  }
  return failed ? kDataError : kReaderOk;
}

}  // namespace sfx::unzip
