#include "unzip/zip_entry_reader.h"

#include <minizip/unzip.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>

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

void ZipEntryReader::SetWriteTick(std::function<void()> tick, std::uint64_t everyBytes) {
  tick_ = std::move(tick);
  tickEvery_ = everyBytes == 0 ? 1 : everyBytes;
  sinceTick_ = 0;
}

void ZipEntryReader::Tick(std::uint64_t bytes) {
  if (!tick_) return;
  sinceTick_ += bytes;
  if (sinceTick_ < tickEvery_) return;
  sinceTick_ = 0;
  tick_();
}

int ZipEntryReader::OpenArchive(const AnsiText& path) {
  CloseArchive();
  baseFolder_ = fs_.CurrentFolder() + "\\";
  host::OpenedFile opened = fs_.OpenRead(path);
  if (!opened) {
    fileFailure_ = opened.status;
    return kCannotOpen;
  }
  stream_ = std::make_unique<ArchiveStream>(std::move(opened.file));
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
  // The name is a zero-terminated text: a zero byte inside ends it, as it
  // would for every file function that gets it.
  info.name.assign(name, strnlen(name, central.size_filename));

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
  cachedMethod_ = static_cast<std::uint16_t>(central.compression_method);
  cachedCrc_ = static_cast<std::uint32_t>(central.crc);
  cachedIndex_ = index;
  return kReaderOk;
}

void ZipEntryReader::CreateRelativeFolders(const AnsiText& folder) {
  for (std::size_t i = 0; i < folder.size(); ++i) {
    if (IsSeparator(folder[i])) fs_.CreateFolder(baseFolder_ + folder.substr(0, i));
  }
  fs_.CreateFolder(baseFolder_ + folder);
}

// minizip has opened the entry, checked its local header against the
// central record and says where the data starts; the data itself is taken
// from there without minizip's 16 KiB staging copy (and, for stored data,
// its byte-by-byte loop): stored bytes go from the read-ahead block to the
// file, deflated bytes are inflated by zlib straight out of that block.
bool ZipEntryReader::CopyStored(host::File& file, std::uint64_t* written) {
  if (!stream_->Seek(static_cast<std::int64_t>(unzGetCurrentFileZStreamPos64(Zip(zip_))), host::SeekFrom::kBegin)) {
    return false;
  }
  uLong crc = crc32(0, nullptr, 0);
  for (std::uint64_t left = cachedInfo_.compressedSize; left > 0;) {
    const ByteView bytes = stream_->Borrow(std::min<std::uint64_t>(left, kChunkSize));
    if (bytes.empty()) return false;
    if (host::FileStatus put = file.Write(bytes.data(), bytes.size()); !put) {
      fileFailure_ = std::move(put);
      return false;
    }
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    *written += bytes.size();
    Tick(bytes.size());
    left -= bytes.size();
  }
  return static_cast<std::uint32_t>(crc) == cachedCrc_;
}

bool ZipEntryReader::CopyDeflated(host::File& file, std::uint64_t* written) {
  if (!stream_->Seek(static_cast<std::int64_t>(unzGetCurrentFileZStreamPos64(Zip(zip_))), host::SeekFrom::kBegin)) {
    return false;
  }
  z_stream z{};
  // Raw deflate with a 32 KiB window, as ZIP entries are written.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  chunk_.resize(kChunkSize);
  uLong crc = crc32(0, nullptr, 0);
  std::uint64_t inputLeft = cachedInfo_.compressedSize;
  int rc = Z_OK;
  bool ok = true;
  while (ok && rc != Z_STREAM_END) {
    if (z.avail_in == 0) {
      // The entry's compressed size bounds the input: the stream must end
      // inside it.
      const ByteView input = stream_->Borrow(std::min<std::uint64_t>(inputLeft, kChunkSize));
      if (input.empty()) {
        ok = false;
        break;
      }
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
      z.avail_in = static_cast<uInt>(input.size());
      inputLeft -= input.size();
    }
    z.next_out = reinterpret_cast<Bytef*>(chunk_.data());
    z.avail_out = kChunkSize;
    rc = inflate(&z, Z_NO_FLUSH);
    const std::size_t produced = kChunkSize - z.avail_out;
    if (rc != Z_OK && rc != Z_STREAM_END) ok = false;
    if (ok && produced > 0) {
      if (host::FileStatus put = file.Write(chunk_.data(), produced); !put) {
        fileFailure_ = std::move(put);
        ok = false;
      }
    }
    crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk_.data()), static_cast<uInt>(produced));
    *written += produced;
    Tick(produced);
    // More data than the archive announces is damage; stop before it fills the disk.
    if (*written > cachedInfo_.uncompressedSize) ok = false;
  }
  inflateEnd(&z);
  return ok && static_cast<std::uint32_t>(crc) == cachedCrc_;
}

int ZipEntryReader::ExtractEntry(std::int32_t index, const AnsiText& filePath) {
  return Extract(index, filePath, std::nullopt);
}

int ZipEntryReader::ExtractEntry(std::int32_t index, const AnsiText& filePath, std::uint32_t attributesAfter) {
  return Extract(index, filePath, attributesAfter);
}

int ZipEntryReader::Extract(std::int32_t index, const AnsiText& filePath,
                            std::optional<std::uint32_t> attributesAfter) {
  CloseOpenEntry();
  if (!zip_ || index < 0 || index >= entryCount_) return kIndexPastEnd;
  ZipEntryInfo info;
  if (int code = GetEntryInfo(index, info); code != kReaderOk) return code;
  if (int code = MoveTo(index); code != kReaderOk) return code;

  const AnsiText folder = FolderPart(filePath);
  if (!folder.empty() && IsRelativeWithoutParent(folder)) CreateRelativeFolders(folder);

  fileFailure_ = host::FileStatus::Ok();
  host::OpenedFile file = fs_.Create(filePath, info.attributes);
  if (!file) {
    fileFailure_ = std::move(file.status);
    return kCannotOpen;
  }

  unzFile zip = Zip(zip_);
  bool failed = unzOpenCurrentFile(zip) != UNZ_OK;
  if (!failed) openEntry_ = index;
  std::uint64_t written = 0;
  if (!failed) {
    chunk_.resize(kChunkSize);
    failed = !(cachedMethod_ == 0 ? CopyStored(*file.file, &written) : CopyDeflated(*file.file, &written));
  }
  // A deflate stream that ends early leaves the file short, and one that
  // runs on makes it longer than the archive says; either is damage.
  if (written != info.uncompressedSize) failed = true;
  if (!failed && file->IsDiskFile()) file->SetTimes(info.creationTime, info.accessTime, info.writeTime);
  // Through the open handle: under Wine a change by path costs an open,
  // a lookup of the name and a close for each file.
  if (!failed && attributesAfter) file->SetAttributes(*attributesAfter);
  if (host::FileStatus closed = file->Close(); !closed) {
    if (fileFailure_) fileFailure_ = std::move(closed);
    failed = true;
  }
  if (openEntry_ != -1) {
    // Whatever minizip still reports on closing is a failure too.
    if (unzCloseCurrentFile(zip) != UNZ_OK) failed = true;
    openEntry_ = -1;
  }
  return failed ? kDataError : kReaderOk;
}

}  // namespace sfx::unzip
