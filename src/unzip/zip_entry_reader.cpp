#include "unzip/zip_entry_reader.h"

#include <minizip/unzip.h>

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "text/codepage.h"
#include "unzip/archive_stream.h"
#include "unzip/file_times.h"
#include "unzip/mapped_inflate.h"
#include "zip/end_record.h"
#include "zip/entry_attributes.h"
#include "zip/entry_name.h"
#include "zip/zip_format.h"

namespace sfx::unzip {
namespace {

constexpr unsigned kChunkSize = kEntryChunkSize;

// Entries up to this size are inflated in one call: about twice as fast as
// streaming through zlib, at the cost of holding the entry, and its
// compressed bytes when the read-ahead block cannot lend them, in memory.
// Large logs and databases are what installers carry most; past this size
// the memory is no longer worth the time.
constexpr std::uint64_t kWholeEntryMax = 32 * 1024 * 1024;
// No deflate stream gives more than 1032 bytes per byte of input (a 258-byte
// match in two bits); a declared size beyond that is a lie, and allocating
// it would let a small archive claim any amount of memory.
constexpr std::uint64_t kMaxInflateRatio = 1032;

std::uint32_t Crc32(std::uint32_t crc, const char* bytes, std::size_t size) {
  return libdeflate_crc32(crc, bytes, size);
}

unzFile Zip(void* z) { return static_cast<unzFile>(z); }

// A failure of an entry's data that nothing has put in words yet.
void SayDataFailed(std::string& problem) {
  if (problem.empty()) problem = "its data cannot be read or written";
}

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

// When the part of `filePath` before its last "/" or "\\" byte is relative
// and does not climb up, creates each of its levels below `baseFolder`,
// ignoring failures.
void CreateRelativeFolders(host::FileSystem& fs, const AnsiText& baseFolder, const AnsiText& filePath) {
  const AnsiText folder = FolderPart(filePath);
  if (folder.empty() || !IsRelativeWithoutParent(folder)) return;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    if (IsSeparator(folder[i])) fs.CreateFolder(baseFolder + folder.substr(0, i));
  }
  fs.CreateFolder(baseFolder + folder);
}


// minizip reads the end record field by field and takes a field past the
// end of the file as 0 (its "end of file" code is its "ok"), so an archive
// cut inside that record opens as one without entries. Find the record as
// minizip does and require all of it, comment included, to be there.
bool EndRecordComplete(ArchiveStream& stream) {
  if (!stream.Seek(0, host::SeekFrom::kEnd)) return false;
  const std::uint64_t size = stream.Tell();
  const std::uint64_t tail = std::min<std::uint64_t>(size, zip::kEndRecordSearchSpan);
  std::string bytes(static_cast<std::size_t>(tail), '\0');
  if (!stream.Seek(static_cast<std::int64_t>(size - tail), host::SeekFrom::kBegin) ||
      stream.Read(bytes.data(), tail) != tail) {
    return false;
  }
  const auto record = zip::FindEndRecord(bytes);
  return record && record->complete;
}

}  // namespace

void ZipEntryReader::InflaterFree::operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }

// Where an entry's data goes: a file, with where a failed write is told,
// or memory for a file written later, whose room is sized before reading
// for everything the copies can put, so it never runs out.
class ZipEntryReader::Sink {
 public:
  Sink(ZipEntryReader& reader, host::File& file, std::string& problem)
      : reader_(&reader), file_(&file), problem_(&problem) {}
  explicit Sink(EntryData& data) : data_(&data) {}

  // False stops the entry; the sink has said why.
  bool Put(const char* bytes, std::size_t size) {
    if (data_) {
      if (size > data_->bytes.size() - data_->size) return false;
      std::memcpy(data_->bytes.data() + data_->size, bytes, size);
      data_->size += size;
      return true;
    }
    if (host::FileStatus put = file_->Write(bytes, size); !put) {
      reader_->fileFailure_ = std::move(put);
      *problem_ = "the file cannot be written";
      return false;
    }
    reader_->Tick(size);
    return true;
  }
  // Room for the whole entry of `size` bytes to be inflated into in place,
  // or null; Took says it was.
  char* Room(std::size_t size) {
    return data_ && data_->size == 0 && size <= data_->bytes.size() ? data_->bytes.data() : nullptr;
  }
  void Took(std::size_t size) { data_->size = size; }
  // The file the data goes to, or null for memory.
  host::File* file() const { return file_; }

 private:
  ZipEntryReader* reader_ = nullptr;
  host::File* file_ = nullptr;
  std::string* problem_ = nullptr;
  EntryData* data_ = nullptr;
};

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
  if (!EndRecordComplete(*stream_)) {
    stream_.reset();
    return Fail(kCannotOpen, "the ZIP end record is cut short or missing");
  }
  zlib_filefunc64_def hooks = stream_->Hooks();
  zip_ = unzOpen2_64(path.c_str(), &hooks);
  unz_global_info64 global{};
  if (zip_ && unzGetGlobalInfo64(Zip(zip_), &global) != UNZ_OK) CloseArchive();
  if (!zip_) {
    // minizip has closed the file through the hooks when it failed.
    stream_.reset();
    return Fail(kCannotOpen, "the ZIP directory cannot be read");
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
      return Fail(kBadCentralRecord, "its record in the ZIP directory cannot be read");
    }
    position_ = 0;
  }
  while (position_ < index) {
    if (unzGoToNextFile(Zip(zip_)) != UNZ_OK) {
      position_ = -1;
      return Fail(kBadCentralRecord, "its record in the ZIP directory cannot be read");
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
    return Fail(kBadCentralRecord, "its record in the ZIP directory cannot be read");
  }
  ZipEntryInfo info;
  info.index = index;
  // A copy: the local extra field is read into the same scratch space. It
  // becomes the installed name only after the local header is checked, so
  // an unreadable header is told first.
  const std::string storedName(name, central.size_filename);

  // minizip itself lets method 12 through its local-header check and would
  // then copy the compressed bytes as they are; only 0 and 8 are data here.
  if (!zip::IsReadableMethod(central.compression_method))
    return Fail(kBadLocalHeader, "it uses compression method " + std::to_string(central.compression_method) +
                                     "; only stored and deflated data install");
  // Opening the data is where minizip compares the local header with the
  // central record; it also finds the local extra field.
  if (unzOpenCurrentFile(zip) != UNZ_OK)
    return Fail(kBadLocalHeader, "its local header is missing or disagrees with its record in the ZIP directory");
  const int extraLength = unzGetLocalExtrafield(zip, nullptr, 0);
  const int got = extraLength > 0 ? unzGetLocalExtrafield(zip, scratch_.data(), static_cast<unsigned>(extraLength)) : 0;
  unzCloseCurrentFile(zip);
  if (extraLength < 0 || got != extraLength) return Fail(kExtraFieldUnreadable, "its local extra field cannot be read");
  const ByteView extra(scratch_.data(), static_cast<std::size_t>(extraLength));

  auto installed = zip::InstalledName(storedName, static_cast<std::uint16_t>(central.flag));
  if (!installed) return Fail(kNameNotConvertible, "its UTF-8 name has a character code page 936 cannot hold");
  info.name = std::move(*installed);
  info.attributes = zip::AttributesFromExternal(static_cast<std::uint32_t>(central.external_fa));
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

// minizip has opened the entry, checked its local header against the
// central record and says where the data starts; the data itself is taken
// from there without minizip's 16 KiB staging copy (and, for stored data,
// its byte-by-byte loop): stored bytes go from the read-ahead block to the
// file, deflated bytes are inflated by zlib straight out of that block.
bool ZipEntryReader::CopyStored(Sink& sink, std::uint64_t* written) {
  if (!stream_->Seek(static_cast<std::int64_t>(unzGetCurrentFileZStreamPos64(Zip(zip_))), host::SeekFrom::kBegin)) {
    return false;
  }
  std::uint32_t crc = 0;
  for (std::uint64_t left = cachedInfo_.compressedSize; left > 0;) {
    const ByteView bytes = stream_->Borrow(std::min<std::uint64_t>(left, kChunkSize));
    if (bytes.empty()) {
      problem_ = "its data ends early";
      return false;
    }
    if (!sink.Put(bytes.data(), bytes.size())) return false;
    crc = Crc32(crc, bytes.data(), bytes.size());
    *written += bytes.size();
    left -= bytes.size();
  }
  if (crc != cachedCrc_) problem_ = "its data does not match its CRC-32";
  return problem_.empty();
}

bool ZipEntryReader::CopyDeflated(Sink& sink, std::uint64_t* written) {
  if (!stream_->Seek(static_cast<std::int64_t>(unzGetCurrentFileZStreamPos64(Zip(zip_))), host::SeekFrom::kBegin)) {
    return false;
  }
  z_stream z{};
  // Raw deflate with a 32 KiB window, as ZIP entries are written.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  // Room for one byte more than the entry announces is enough to see it
  // run on; small entries need no large output block.
  const auto room = static_cast<unsigned>(std::min<std::uint64_t>(kChunkSize, cachedInfo_.uncompressedSize + 1));
  chunk_.Reserve(room);
  std::uint32_t crc = 0;
  std::uint64_t inputLeft = cachedInfo_.compressedSize;
  int rc = Z_OK;
  bool ok = true;
  while (ok && rc != Z_STREAM_END) {
    if (z.avail_in == 0) {
      // The entry's compressed size bounds the input: the stream must end
      // inside it.
      const ByteView input = stream_->Borrow(std::min<std::uint64_t>(inputLeft, kChunkSize));
      if (input.empty()) {
        problem_ = "its compressed data ends early";
        ok = false;
        break;
      }
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
      z.avail_in = static_cast<uInt>(input.size());
      inputLeft -= input.size();
    }
    z.next_out = reinterpret_cast<Bytef*>(chunk_.data());
    z.avail_out = room;
    rc = inflate(&z, Z_NO_FLUSH);
    const std::size_t produced = room - z.avail_out;
    if (rc != Z_OK && rc != Z_STREAM_END) {
      problem_ = "its compressed data is damaged";
      ok = false;
    }
    if (ok && produced > 0 && !sink.Put(chunk_.data(), produced)) ok = false;
    crc = Crc32(crc, chunk_.data(), produced);
    *written += produced;
    // More data than the archive announces is damage; stop before it fills the disk.
    if (ok && *written > cachedInfo_.uncompressedSize) {
      problem_ = "its data is longer than its recorded size";
      ok = false;
    }
  }
  inflateEnd(&z);
  if (ok && crc != cachedCrc_) {
    problem_ = "its data does not match its CRC-32";
    ok = false;
  }
  return ok;
}

std::optional<bool> ZipEntryReader::InflateWhole(Sink& sink, std::uint64_t* written) {
  const std::uint64_t in = cachedInfo_.compressedSize;
  const std::uint64_t out = cachedInfo_.uncompressedSize;
  if (in == 0 || out == 0 || out / kMaxInflateRatio > in) return std::nullopt;
  if (in > kWholeEntryMax || out > kWholeEntryMax) return InflateMapped(sink, written);
  if (!stream_->Seek(static_cast<std::int64_t>(unzGetCurrentFileZStreamPos64(Zip(zip_))), host::SeekFrom::kBegin)) {
    return std::nullopt;
  }
  ByteView input = stream_->BorrowWhole(in);
  if (input.empty()) {
    // More than the read-ahead block holds (or the file ends first, which
    // the read below finds too).
    if (!wholeInput_.TryReserve(static_cast<std::size_t>(in))) return std::nullopt;
    if (stream_->Read(wholeInput_.data(), in) != in) return std::nullopt;
    input = ByteView(wholeInput_.data(), static_cast<std::size_t>(in));
  }
  if (!inflater_) inflater_.reset(libdeflate_alloc_decompressor());
  if (!inflater_) return std::nullopt;
  // Memory that holds the entry anyway takes it in place: it is never
  // held twice.
  char* room = sink.Room(static_cast<std::size_t>(out));
  const bool inPlace = room != nullptr;
  if (!inPlace) {
    // Without the room the entry streams: memory the process may lack only
    // makes it slower, never ends the installation.
    if (!whole_.TryReserve(static_cast<std::size_t>(out))) return std::nullopt;
    room = whole_.data();
  }
  // Anything but the exact size (a stream that is cut, damaged, shorter or
  // longer than declared) and the CRC-32 goes to the streaming inflation,
  // so that every failure is told as it always was.
  if (libdeflate_deflate_decompress(inflater_.get(), input.data(), input.size(), room,
                                    static_cast<std::size_t>(out), nullptr) != LIBDEFLATE_SUCCESS ||
      Crc32(0, room, static_cast<std::size_t>(out)) != cachedCrc_) {
    return std::nullopt;
  }
  if (inPlace) {
    sink.Took(static_cast<std::size_t>(out));
    *written += out;
    return true;
  }
  return PutWhole(sink, room, out, written);
}

bool ZipEntryReader::MapsWhole() const {
  const std::uint64_t in = cachedInfo_.compressedSize;
  const std::uint64_t out = cachedInfo_.uncompressedSize;
  return cachedMethod_ == 8 && (in > kWholeEntryMax || out > kWholeEntryMax) && in <= kMappedEntryMax &&
         out <= kMappedEntryMax && out / kMaxInflateRatio <= in;
}

std::optional<bool> ZipEntryReader::InflateMapped(Sink& sink, std::uint64_t* written) {
  host::File* file = sink.file();
  if (!file || !MapsWhole()) return std::nullopt;
  const std::uint64_t out = cachedInfo_.uncompressedSize;
  const std::unique_ptr<host::FileView> input =
      stream_->Map(unzGetCurrentFileZStreamPos64(Zip(zip_)), cachedInfo_.compressedSize);
  if (!input) return std::nullopt;
  if (!inflater_) inflater_.reset(libdeflate_alloc_decompressor());
  if (!inflater_) return std::nullopt;
  switch (InflateIntoFile(inflater_.get(), ByteView(input->data(), input->size()), *file, out, cachedCrc_,
                          &fileFailure_)) {
    case MappedInflation::kNotDone:
      return std::nullopt;
    case MappedInflation::kCannotUndo:
      problem_ = "the file cannot be written";
      return false;
    case MappedInflation::kDone:
      break;
  }
  // The window lets its repaints through as often as while streaming.
  for (std::uint64_t done = 0; done < out; done += kChunkSize) Tick(std::min<std::uint64_t>(out - done, kChunkSize));
  *written += out;
  return true;
}

// In pieces of the streaming size, so that progress moves inside an entry
// as it does when streaming.
bool ZipEntryReader::PutWhole(Sink& sink, const char* bytes, std::uint64_t size, std::uint64_t* written) {
  for (std::uint64_t done = 0; done < size;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, kChunkSize));
    if (!sink.Put(bytes + done, n)) return false;
    done += n;
    *written += n;
  }
  return true;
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

  host::OpenedFile file = CreateEntryFile(info, filePath, problem_, MapsWhole());
  if (!file) return kCannotOpen;
  Sink sink(*this, *file.file, problem_);
  bool failed = !FinishFile(*file.file, info, !CopyEntry(index, sink), attributesAfter);
  if (openEntry_ != -1) {
    // Whatever minizip still reports on closing is a failure too.
    if (unzCloseCurrentFile(Zip(zip_)) != UNZ_OK) failed = true;
    openEntry_ = -1;
  }
  if (!failed) return kReaderOk;
  SayDataFailed(problem_);
  return kDataError;
}

host::OpenedFile ZipEntryReader::CreateEntryFile(const ZipEntryInfo& info, const AnsiText& filePath, std::string& problem,
                                                 bool mappable) {
  CreateRelativeFolders(fs_, baseFolder_, filePath);
  fileFailure_ = host::FileStatus::Ok();
  host::OpenedFile file;
  if (mappable) file = fs_.CreateForMapping(filePath, info.attributes);
  // A file that cannot be created for mapping is created as ever, and
  // fails, if it does, as it always did.
  if (!file) file = fs_.Create(filePath, info.attributes);
  if (!file) {
    fileFailure_ = std::move(file.status);
    problem = "the file cannot be created";
  }
  return file;
}

bool ZipEntryReader::FinishFile(host::File& file, const ZipEntryInfo& info, bool failed,
                                std::optional<std::uint32_t> attributesAfter) {
  if (!failed && file.IsDiskFile()) file.SetTimes(info.creationTime, info.accessTime, info.writeTime);
  // Through the open handle: under Wine a change by path costs an open,
  // a lookup of the name and a close for each file.
  if (!failed && attributesAfter) file.SetAttributes(*attributesAfter);
  if (host::FileStatus closed = file.Close(); !closed) {
    if (fileFailure_) fileFailure_ = std::move(closed);
    return false;
  }
  return !failed;
}

int ZipEntryReader::WriteReadAhead(const ZipEntryInfo& info, const EntryData& data, const AnsiText& filePath,
                                   std::uint32_t attributesAfter) {
  host::OpenedFile file = CreateEntryFile(info, filePath, writeProblem_, false);
  if (!file) return kCannotOpen;
  writeProblem_.clear();
  Sink sink(*this, *file.file, writeProblem_);
  std::uint64_t written = 0;
  // In pieces of the streaming size, so that a failing write stops where
  // it would have and progress moves inside a long entry.
  bool failed = !PutWhole(sink, data.bytes.data(), data.size, &written);
  if (!failed && !data.problem.empty()) {
    writeProblem_ = data.problem;
    failed = true;
  }
  failed = !FinishFile(*file.file, info, failed, attributesAfter) || data.closeFailed;
  if (!failed) return kReaderOk;
  SayDataFailed(writeProblem_);
  return kDataError;
}

bool ZipEntryReader::CopyEntry(std::int32_t index, Sink& sink) {
  problem_.clear();
  if (unzOpenCurrentFile(Zip(zip_)) != UNZ_OK) return false;
  openEntry_ = index;
  std::uint64_t written = 0;
  bool copied = false;
  if (cachedMethod_ == 0) {
    copied = CopyStored(sink, &written);
  } else {
    const std::optional<bool> whole = InflateWhole(sink, &written);
    copied = whole ? *whole : CopyDeflated(sink, &written);
  }
  // A deflate stream that ends early leaves the file short, and one that
  // runs on makes it longer than the archive says; either is damage.
  if (copied && written != cachedInfo_.uncompressedSize) {
    problem_ = "its data is shorter than its recorded size";
    return false;
  }
  return copied;
}

std::uint64_t ZipEntryReader::ReadAheadRoom(std::int32_t index) const {
  if (!zip_ || index != cachedIndex_) return 0;
  const std::uint64_t in = cachedInfo_.compressedSize;
  const std::uint64_t out = cachedInfo_.uncompressedSize;
  if (in > kWholeEntryMax || out > kWholeEntryMax) return 0;
  // Room for all that the copies can put: a stored entry's bytes as they
  // are, and for deflated data the entry's size and one more piece, which
  // is how far streaming runs on before it sees damage.
  if (cachedMethod_ == 0) return std::max<std::uint64_t>(in, 1);
  // A size the data cannot inflate to claims memory it will never use.
  if (out / kMaxInflateRatio > in) return 0;
  return out + std::min<std::uint64_t>(kChunkSize, out + 1);
}

bool ZipEntryReader::ReadAhead(std::int32_t index, EntryData& data) {
  const std::uint64_t room = ReadAheadRoom(index);
  CloseOpenEntry();
  if (room == 0 || MoveTo(index) != kReaderOk) return false;
  data.bytes.SetAllocator(whole_.allocator());
  if (!data.bytes.TryReserve(static_cast<std::size_t>(room))) return false;
  data.size = 0;
  Sink sink(data);
  if (!CopyEntry(index, sink)) {
    data.problem = problem_;
    SayDataFailed(data.problem);
  }
  if (openEntry_ != -1) {
    data.closeFailed = unzCloseCurrentFile(Zip(zip_)) != UNZ_OK;
    openEntry_ = -1;
  }
  return true;
}

}  // namespace sfx::unzip
