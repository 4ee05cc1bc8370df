/*
 * Serves reads at a logical position, pos_, out of three cached blocks, and lets the file's own
 * position, filePos_, differ until bytes must be fetched. minizip enters through the C hooks,
 * which cast the opaque pointer back to the stream; entry data leaves through the two Borrow
 * calls. Both routes look for a block covering pos_ with Find and load one with Fill when needed,
 * and ReadDirect does the actual reading. They share pos_, so a borrow also moves where the next
 * hook read starts.
 */
#include "unzip/archive_stream.h"

#include <algorithm>
#include <cstring>

namespace sfx::unzip {
namespace {

ArchiveStream* Self(voidpf opaque) { return static_cast<ArchiveStream*>(opaque); }

// The file is open already; the opaque pointer just has to come back non-null, which minizip takes
// as success.
voidpf ZCALLBACK OpenHook(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK ReadHook(voidpf opaque, voidpf, void* buf, uLong size) {
  return static_cast<uLong>(Self(opaque)->Read(buf, size));
}

// Zero bytes written tells minizip that a write failed: the archive is read-only here.
uLong ZCALLBACK WriteHook(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellHook(voidpf opaque, voidpf) { return Self(opaque)->Tell(); }

long ZCALLBACK SeekHook(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
  const host::SeekFrom from = origin == ZLIB_FILEFUNC_SEEK_SET   ? host::SeekFrom::kBegin
                              : origin == ZLIB_FILEFUNC_SEEK_CUR ? host::SeekFrom::kCurrent
                                                                 : host::SeekFrom::kEnd;
  return Self(opaque)->Seek(static_cast<std::int64_t>(offset), from) ? 0 : -1;
}

int ZCALLBACK CloseHook(voidpf opaque, voidpf) { return Self(opaque)->Close() ? 0 : -1; }

int ZCALLBACK ErrorHook(voidpf opaque, voidpf) { return Self(opaque)->failed() ? 1 : 0; }

}  // namespace

ArchiveStream::ArchiveStream(std::unique_ptr<host::File> file) : file_(std::move(file)) {
  // A read-ahead block larger than the whole archive would never fill.
  std::size_t large = kLargeBlock;
  if (file_ && file_->Seek(0, host::SeekFrom::kEnd)) {
    const std::int64_t end = file_->Tell();
    // A 10,000-byte archive gets a 10,000-byte large block, a 1,000-byte one still gets 4,096.
    if (end >= 0 && static_cast<std::uint64_t>(end) < large) large = std::max<std::size_t>(end, kSmallBlock);
    // An unknown position makes the first ReadDirect seek before it reads.
    if (!file_->Seek(0, host::SeekFrom::kBegin)) filePos_ = -1;
  }
  blocks_[0].bytes.Reserve(kSmallBlock);
  blocks_[1].bytes.Reserve(kSmallBlock);
  blocks_[2].bytes.Reserve(large);
}

zlib_filefunc64_def ArchiveStream::Hooks() {
  zlib_filefunc64_def hooks{};
  hooks.zopen64_file = OpenHook;
  hooks.zread_file = ReadHook;
  hooks.zwrite_file = WriteHook;
  hooks.ztell64_file = TellHook;
  hooks.zseek64_file = SeekHook;
  hooks.zclose_file = CloseHook;
  hooks.zerror_file = ErrorHook;
  // The hooks hold this address, so the stream must outlive the minizip handle opened with them.
  hooks.opaque = this;
  return hooks;
}

std::uint64_t ArchiveStream::ReadSlow(void* into, std::uint64_t size) {
  if (!file_) return 0;
  char* out = static_cast<char*>(into);
  std::uint64_t done = 0;
  while (done < size) {
    const std::uint64_t want = size - done;
    Block* b = Find(pos_);
    // Reads this big skip the cache and its extra copy. ReadDirect goes on until the end or an
    // error, so there is nothing left to loop for.
    if (!b && want >= kLargeBlock) {
      done += ReadDirect(out + done, want);
      break;
    }
    if (!b) {
      // Keep the small block that served the last read: headers alternate
      // between the central directory and the local headers.
      Block& small = last_ == &blocks_[0]   ? blocks_[1]
                     : last_ == &blocks_[1] ? blocks_[0]
                     : blocks_[0].lastUse <= blocks_[1].lastUse ? blocks_[0]
                                                                : blocks_[1];
      b = Fill(want <= kSmallRead ? small : blocks_[2], pos_);
    }
    if (!b) break;  // the end of the file, or an error
    last_ = b;
    const std::uint64_t offset = pos_ - b->start;
    // A read may cross a block's end: 200 bytes at 4000, with a block covering 0 to 4095, copy 96
    // here and the other 104 on the next round from a newly filled block.
    const std::uint64_t n = std::min<std::uint64_t>(want, b->length - offset);
    std::memcpy(out + done, b->bytes.data() + offset, n);
    done += n;
    pos_ += n;
  }
  return done;
}

std::uint64_t ArchiveStream::ReadDirect(char* into, std::uint64_t size) {
  // Reads that follow on from each other need no seek.
  if (filePos_ != static_cast<std::int64_t>(pos_)) {
    if (!file_->Seek(static_cast<std::int64_t>(pos_), host::SeekFrom::kBegin)) {
      failed_ = true;
      filePos_ = -1;
      return 0;
    }
    filePos_ = static_cast<std::int64_t>(pos_);
  }
  std::uint64_t done = 0;
  while (done < size) {
    const std::int64_t n = file_->Read(into + done, static_cast<std::size_t>(size - done));
    if (n < 0) failed_ = true;
    if (n <= 0) break;
    done += static_cast<std::uint64_t>(n);
  }
  pos_ += done;
  // After an error the file's place is unknown. failed_ is not cleared again, so every later call
  // seeks first.
  filePos_ = failed_ ? -1 : static_cast<std::int64_t>(pos_);
  return done;
}

ArchiveStream::Block* ArchiveStream::Find(std::uint64_t at) {
  for (Block& b : blocks_) {
    if (b.length > 0 && at >= b.start && at < b.start + b.length) {
      b.lastUse = ++useCounter_;
      return &b;
    }
  }
  return nullptr;
}

// `at` must equal pos_, because ReadDirect reads there. pos_ is put back afterwards, since loading
// a block consumes nothing.
ArchiveStream::Block* ArchiveStream::Fill(Block& b, std::uint64_t at) {
  const std::uint64_t keep = pos_;
  // Emptied first, so a failed read cannot leave the old range describing overwritten bytes.
  b.length = 0;
  const std::uint64_t n = ReadDirect(b.bytes.data(), b.bytes.size());
  pos_ = keep;
  if (n == 0) return nullptr;
  b.start = at;
  b.length = static_cast<std::size_t>(n);
  b.lastUse = ++useCounter_;
  return &b;
}

ByteView ArchiveStream::Borrow(std::uint64_t size) {
  if (!file_ || size == 0) return {};
  Block* b = Find(pos_);
  if (!b) b = Fill(blocks_[2], pos_);
  if (!b) return {};
  last_ = b;
  const std::uint64_t offset = pos_ - b->start;
  // May be less than asked for when the block ends sooner, so a caller wanting more has to ask
  // again.
  const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size, b->length - offset));
  pos_ += n;
  return {b->bytes.data() + offset, n};
}

ByteView ArchiveStream::BorrowWhole(std::uint64_t size) {
  Block& large = blocks_[2];
  if (!file_ || size == 0 || size > large.bytes.size()) return {};
  const auto holds = [&](const Block* b) { return b && pos_ - b->start + size <= b->length; };
  Block* b = Find(pos_);
  // Lent bytes must lie in one piece, so a block holding just the first part is no use: the large
  // block is loaded again starting at pos_, even if it held that part itself.
  if (!holds(b)) b = Fill(large, pos_);
  if (!holds(b)) return {};
  last_ = b;
  const std::uint64_t offset = pos_ - b->start;
  pos_ += size;
  return {b->bytes.data() + offset, static_cast<std::size_t>(size)};
}

bool ArchiveStream::Seek(std::int64_t offset, host::SeekFrom from) {
  if (!file_) return false;
  std::int64_t target = offset;
  if (from == host::SeekFrom::kCurrent) {
    target += static_cast<std::int64_t>(pos_);
  } else if (from == host::SeekFrom::kEnd) {
    // The file works out the target, as its length is not kept here; filePos_ follows because the
    // file really moved.
    if (!file_->Seek(offset, host::SeekFrom::kEnd)) return false;
    target = file_->Tell();
    filePos_ = target;
  }
  if (target < 0) return false;
  pos_ = static_cast<std::uint64_t>(target);
  return true;
}

bool ArchiveStream::Close() {
  if (!file_) return true;
  const bool ok = static_cast<bool>(file_->Close());
  file_.reset();
  // Empty blocks send later reads to ReadSlow, which returns 0 without a file, instead of serving
  // old bytes.
  for (Block& b : blocks_) b.length = 0;
  return ok;
}

}  // namespace sfx::unzip
