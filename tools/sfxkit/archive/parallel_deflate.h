#pragma once
// Compressing many files at once on every core, handing the results back
// in order, so that a folder of small files zips in a fraction of the time
// one thread needs and the archive's bytes stay the same from run to run.
// A file up to DeflateSplit::wholeFileBytes is deflated whole, and so is one
// up to DeflateSplit::mappedFileBytes, from the file mapped; a larger one
// is cut into pieces deflated on every core into one deflate stream, each
// piece primed with the 32 KiB before it and ended at a byte boundary, so
// what the pieces give depends on the bytes alone, never on the cores or
// timing.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "unzip/scratch_buffer.h"

namespace sfx::packer {

class MappedFile;

struct DeflatedFile {
  // The entry's data, or of a piece its part of the deflate stream:
  // bytes() gives `dataSize` bytes. Never zeroed first: the compressor
  // writes what is used, and zeroing buffers of the bound's size cost as
  // much as a pass over the payload.
  std::unique_ptr<unsigned char[]> data;
  std::size_t dataSize = 0;
  // A mapped file stored as it is is not copied: its mapping is kept.
  std::shared_ptr<const MappedFile> mapping;
  const unsigned char* bytes() const;
  std::uint32_t crc = 0;   // of the uncompressed bytes (of the piece)
  std::uint64_t size = 0;  // uncompressed bytes (of the piece)
  // A file deflated whole that does not get smaller: `data` holds it as it
  // is, to be stored.
  bool stored = false;
  std::string error;  // empty when the file was read and compressed
};

struct DeflateSplit {
  // Files larger than this are deflated in pieces. Whole is faster
  // (libdeflate) and holds the file and its output in memory.
  std::uint64_t wholeFileBytes = 32u << 20;
  unsigned threads = 0;  // 0: one for each core
  // Files past wholeFileBytes and up to this size are deflated whole too,
  // by libdeflate from the file mapped: several times faster than zlib,
  // holding only the deflated data. Their memory is bounded by this size
  // and kMappedWindowBytes; larger files go in pieces.
  std::uint64_t mappedFileBytes = 96u << 20;
};

class ParallelDeflate {
 public:
  static constexpr std::uint64_t kPieceBytes = 1u << 20;

  // `paths[i]` is compressed at `level` when `wanted[i]`; at most
  // `windowBytes` of input run ahead of the consumer.
  ParallelDeflate(const std::vector<std::string>& paths, const std::vector<std::uint64_t>& sizes,
                  const std::vector<bool>& wanted, int level, std::uint64_t windowBytes,
                  const DeflateSplit& split = {});
  ~ParallelDeflate();
  ParallelDeflate(const ParallelDeflate&) = delete;
  ParallelDeflate& operator=(const ParallelDeflate&) = delete;

  // How many pieces file `index` (a wanted one) is deflated in: 1 for a
  // file deflated whole.
  std::size_t Pieces(std::size_t index) const;

  // Waits for piece `piece` of file `index` (wanted ones, asked for in
  // increasing order) and gives it; its memory is released for further
  // work. While it waits, the caller deflates small files that are due.
  DeflatedFile Take(std::size_t index, std::size_t piece = 0);

 private:
  struct Job {
    std::size_t file;
    std::uint64_t offset;  // 0 and the file's size for a whole file
    std::uint64_t length;
    bool whole;
    bool last;  // the file's end
    bool mapped;  // whole, from the file mapped
  };
  struct Deflater;
  static constexpr std::uint64_t kHelpBytes = 1u << 20;
  // Mapped files deflating at once, by size: two of the largest, so that
  // large files keep two cores busy; its deflated data is what one holds.
  static constexpr std::uint64_t kMappedWindowBytes = 192u << 20;

  // Under the lock: whether the next job may be claimed now.
  bool MayClaim() const;
  // Under the lock: counts job `job` in flight.
  void Claim(std::size_t job);
  void Run(std::size_t job, Deflater& deflater);
  void Work();

  const std::vector<std::string>& paths_;
  const int level_;
  const std::uint64_t windowBytes_;
  std::vector<Job> jobs_;
  std::vector<std::size_t> firstJob_;  // by file; jobs_.size() when not wanted

  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;            // the next job a worker takes
  std::uint64_t inFlight_ = 0;      // input bytes taken and not yet consumed
  std::uint64_t mappedInFlight_ = 0;  // of those, mapped ones
  std::vector<DeflatedFile> done_;  // by job
  std::vector<bool> ready_;
  bool stopping_ = false;
  std::unique_ptr<Deflater> own_;  // the caller's
  std::vector<std::thread> workers_;
};

}  // namespace sfx::packer
