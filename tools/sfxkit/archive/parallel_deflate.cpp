#include "parallel_deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "file_access.h"
#include "mapped_file.h"

namespace sfx::packer {
namespace {

// The deflate window: each piece sees this much of the data before it.
constexpr std::size_t kDictionaryBytes = 32 * 1024;
// The largest stored block.
constexpr std::size_t kStoredBlockBytes = 65535;
// A fast look at this much of the data tells whether deflating it is
// worth the time: random and already compressed data is stored at once.
// Smaller data is deflated without a look: the look would cost as much.
constexpr std::size_t kProbeBytes = 64 * 1024;

// The same level as zlib's: on Windows programs and libraries libdeflate's
// 6 is about 1% smaller than zlib's 6 in well under half the time. (On
// generated word-salad text it is about 4% larger; its 7 would win there,
// at twice the time, which real software does not repay.)
int WholeFileLevel(int level) { return std::clamp(level, 0, 12); }

struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;

// Whether the start of `data` does not get smaller even at the fastest
// level; a verdict on the bytes alone, so the archive stays the same.
bool LooksIncompressible(libdeflate_compressor* probe, const unsigned char* data, std::size_t size,
                         unzip::ScratchBuffer& scratch) {
  if (size < 4 * kProbeBytes) return false;
  const std::size_t n = kProbeBytes;
  scratch.Reserve(libdeflate_deflate_compress_bound(probe, n));
  const std::size_t got = libdeflate_deflate_compress(probe, data, n, scratch.data(), n - n / 64);
  return got == 0;  // it did not fit in 63/64 of the input
}

// `size` bytes as stored blocks, the last one final when `final`; the
// stream before them ends at a byte boundary.
std::size_t PutStoredBlocks(const unsigned char* data, std::size_t size, bool final, unsigned char* out) {
  std::size_t at = 0;
  std::size_t done = 0;
  do {
    const std::size_t n = std::min(size - done, kStoredBlockBytes);
    const bool last = done + n == size;
    out[at++] = final && last ? 1 : 0;
    out[at++] = static_cast<unsigned char>(n);
    out[at++] = static_cast<unsigned char>(n >> 8);
    out[at++] = static_cast<unsigned char>(~n);
    out[at++] = static_cast<unsigned char>(~n >> 8);
    std::memcpy(out + at, data + done, n);
    at += n;
    done += n;
  } while (done < size);
  return at;
}

std::size_t StoredBlocksBound(std::size_t size) { return size + 5 * (size / kStoredBlockBytes + 1); }

}  // namespace

const unsigned char* DeflatedFile::bytes() const {
  return mapping ? reinterpret_cast<const unsigned char*>(mapping->bytes().data()) : data.get();
}

// What one deflating thread keeps from file to file.
struct ParallelDeflate::Deflater {
  explicit Deflater(int level)
      : whole(libdeflate_alloc_compressor(WholeFileLevel(level))),
        probe(libdeflate_alloc_compressor(1)),
        ok(whole && probe && deflateInit2(&stream, std::clamp(level, 0, 9), Z_DEFLATED, -MAX_WBITS, 8,
                                          Z_DEFAULT_STRATEGY) == Z_OK) {}
  ~Deflater() {
    if (ok) deflateEnd(&stream);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // `mapping`, when given, holds `input`: stored, it is kept, not copied.
  DeflatedFile Whole(const unsigned char* input, std::size_t size,
                     const std::shared_ptr<const MappedFile>& mapping = nullptr);
  DeflatedFile Piece(const unsigned char* input, std::size_t dictionary, std::size_t size, bool last);

  Compressor whole;
  Compressor probe;
  z_stream stream{};  // pieces: only zlib continues a stream from a dictionary
  // Kept from file to file, never cleared: otherwise every file is read
  // into fresh pages that are faulted in anew.
  unzip::ScratchBuffer buffer;
  unzip::ScratchBuffer scratch;
  bool ok;
};

DeflatedFile ParallelDeflate::Deflater::Whole(const unsigned char* input, std::size_t size,
                                              const std::shared_ptr<const MappedFile>& mapping) {
  DeflatedFile out;
  const std::size_t bound = std::max(libdeflate_deflate_compress_bound(whole.get(), size), size);
  // Pages of the bound that the deflated data does not reach are never
  // touched, and take no memory.
  out.data.reset(new unsigned char[bound]);
  out.size = size;
  out.crc = libdeflate_crc32(0, input, size);
  if (size > 0 && !LooksIncompressible(probe.get(), input, size, scratch)) {
    // Only a result smaller than the file is worth keeping: 0 says it is not.
    out.dataSize = libdeflate_deflate_compress(whole.get(), input, size, out.data.get(), size - 1);
  }
  if (out.dataSize == 0) {
    out.dataSize = size;
    out.stored = true;
    if (mapping) {
      out.data.reset();
      out.mapping = mapping;
    } else {
      std::memcpy(out.data.get(), input, size);
    }
  }
  return out;
}

// `input` holds `dictionary` bytes that come before the piece, then the
// piece. The piece ends at a byte boundary (a sync flush), the last one
// with the final block.
DeflatedFile ParallelDeflate::Deflater::Piece(const unsigned char* input, std::size_t dictionary, std::size_t size,
                                              bool last) {
  DeflatedFile out;
  const unsigned char* piece = input + dictionary;
  out.size = size;
  out.crc = libdeflate_crc32(0, piece, size);
  deflateReset(&stream);
  // A sync flush adds an empty stored block of 5 bytes beyond the bound.
  const std::size_t bound = std::max<std::size_t>(deflateBound(&stream, static_cast<uLong>(size)) + 16,
                                                  StoredBlocksBound(size));
  out.data.reset(new unsigned char[bound]);
  if (!LooksIncompressible(probe.get(), piece, size, scratch)) {
    if (dictionary > 0 && deflateSetDictionary(&stream, input, static_cast<uInt>(dictionary)) != Z_OK) {
      out.error = "cannot be compressed";
      return out;
    }
    stream.next_in = const_cast<unsigned char*>(piece);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = out.data.get();
    stream.avail_out = static_cast<uInt>(bound);
    const int rc = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    if (rc != (last ? Z_STREAM_END : Z_OK) || stream.avail_in != 0 || stream.avail_out == 0) {
      out.error = "cannot be compressed";
      return out;
    }
    out.dataSize = bound - stream.avail_out;
  }
  // Data that does not compress goes in stored blocks, which continue the
  // stream just as well: the next piece's dictionary is the data itself.
  if (out.dataSize == 0 || out.dataSize >= StoredBlocksBound(size)) {
    out.dataSize = PutStoredBlocks(piece, size, last, out.data.get());
  }
  return out;
}

ParallelDeflate::ParallelDeflate(const std::vector<std::string>& paths, const std::vector<std::uint64_t>& sizes,
                                 const std::vector<bool>& wanted, int level, std::uint64_t windowBytes,
                                 const DeflateSplit& split)
    : paths_(paths), level_(level), windowBytes_(windowBytes), firstJob_(paths.size()) {
  for (std::size_t i = 0; i < paths.size(); ++i) {
    firstJob_[i] = jobs_.size();
    if (!wanted[i]) continue;
    if (sizes[i] <= split.wholeFileBytes || sizes[i] <= split.mappedFileBytes) {
      jobs_.push_back({i, 0, sizes[i], true, true, sizes[i] > split.wholeFileBytes});
      continue;
    }
    for (std::uint64_t at = 0; at < sizes[i]; at += kPieceBytes)
      jobs_.push_back({i, at, std::min(kPieceBytes, sizes[i] - at), false, at + kPieceBytes >= sizes[i], false});
  }
  done_.resize(jobs_.size());
  ready_.assign(jobs_.size(), false);
  own_ = std::make_unique<Deflater>(level_);
  const unsigned threads = split.threads > 0 ? split.threads : std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

ParallelDeflate::~ParallelDeflate() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (auto& w : workers_) w.join();
}

std::size_t ParallelDeflate::Pieces(std::size_t index) const {
  std::size_t n = 1;
  for (std::size_t j = firstJob_[index]; !jobs_[j].last; ++j) ++n;
  return n;
}

bool ParallelDeflate::MayClaim() const {
  // Run ahead only so far; one job always goes, however large. A mapped
  // file holds no copy of itself, only its deflated data: those have a
  // window of their own.
  if (next_ >= jobs_.size()) return false;
  const Job& job = jobs_[next_];
  if (job.mapped) return mappedInFlight_ == 0 || mappedInFlight_ + job.length <= kMappedWindowBytes;
  const std::uint64_t read = inFlight_ - mappedInFlight_;
  return read == 0 || read + job.length <= windowBytes_;
}

void ParallelDeflate::Run(std::size_t index, Deflater& deflater) {
  const Job& job = jobs_[index];
  const std::string& path = paths_[job.file];
  DeflatedFile result;
  if (!deflater.ok) {
    result.error = "out of memory";
  } else if (job.mapped) {
    Failure failure;
    auto mapping = std::make_shared<const MappedFile>(MappedFile::Open(path, &failure));
    if (!mapping->ok()) {
      result.error = path + ": cannot be read";
    } else if (mapping->bytes().size() != job.length) {
      result.error = path + ": changed while it was being packed";
    } else {
      result = deflater.Whole(reinterpret_cast<const unsigned char*>(mapping->bytes().data()),
                              static_cast<std::size_t>(job.length), mapping);
    }
  } else if (std::FILE* in = OpenFile(path, "rb"); !in) {
    result.error = path + ": cannot be read";
  } else {
    const std::uint64_t dictionary = std::min<std::uint64_t>(job.offset, kDictionaryBytes);
    const auto want = static_cast<std::size_t>(dictionary + job.length);
    deflater.buffer.Reserve(want + 1);
    auto* input = reinterpret_cast<unsigned char*>(deflater.buffer.data());
    const bool placed = SeekFile(in, job.offset - dictionary);
    const std::size_t got = placed ? std::fread(input, 1, want, in) : 0;
    const bool last = job.whole || job.last;
    // Only the end of the file can tell that it grew.
    const bool grew = placed && got == want && last && std::fgetc(in) != EOF;
    const bool failed = !placed || std::ferror(in) != 0;
    std::fclose(in);
    if (failed || got != want || grew) {
      result.error = path + (failed ? ": cannot be read" : ": changed while it was being packed");
    } else if (job.whole) {
      result = deflater.Whole(input, want);
    } else {
      result = deflater.Piece(input, static_cast<std::size_t>(dictionary), static_cast<std::size_t>(job.length), last);
      if (!result.error.empty()) result.error = path + ": " + result.error;
    }
  }
  {
    std::lock_guard lock(mutex_);
    done_[index] = std::move(result);
    ready_[index] = true;
  }
  changed_.notify_all();
}

void ParallelDeflate::Claim(std::size_t job) {
  inFlight_ += jobs_[job].length;
  if (jobs_[job].mapped) mappedInFlight_ += jobs_[job].length;
}

void ParallelDeflate::Work() {
  Deflater deflater(level_);
  for (;;) {
    std::size_t index;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || next_ >= jobs_.size() || MayClaim(); });
      if (stopping_ || next_ >= jobs_.size()) break;
      index = next_++;
      Claim(index);
    }
    Run(index, deflater);
  }
}

DeflatedFile ParallelDeflate::Take(std::size_t index, std::size_t piece) {
  const std::size_t job = firstJob_[index] + piece;
  std::unique_lock lock(mutex_);
  // Rather than sit waiting, the writer deflates a small job itself: on a
  // busy machine the workers get less time than the files need.
  const auto mayHelp = [&] { return MayClaim() && jobs_[next_].length <= kHelpBytes; };
  while (!ready_[job]) {
    if (mayHelp()) {
      const std::size_t helped = next_++;
      Claim(helped);
      lock.unlock();
      Run(helped, *own_);
      lock.lock();
      continue;
    }
    changed_.wait(lock, [&] { return ready_[job] || mayHelp(); });
  }
  DeflatedFile result = std::move(done_[job]);
  inFlight_ -= jobs_[job].length;
  if (jobs_[job].mapped) mappedInFlight_ -= jobs_[job].length;
  lock.unlock();
  changed_.notify_all();
  return result;
}

}  // namespace sfx::packer
