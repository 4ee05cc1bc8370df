#pragma once
// Compressing many files at once on every core, handing the results back
// in order, so that a folder of small files zips in a fraction of the time
// one thread needs and the archive's bytes stay the same from run to run.
#include <zlib.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "unzip/scratch_buffer.h"

namespace sfx::packer {

struct DeflatedFile {
  // The raw deflate stream (no zlib header): `data` holds `dataSize` bytes.
  // Never zeroed first: deflate writes what is used, and zeroing buffers of
  // the bound's size cost as much as a pass over the payload.
  std::unique_ptr<unsigned char[]> data;
  std::size_t dataSize = 0;
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
  std::string error;  // empty when the file was read and compressed
};

class ParallelDeflate {
 public:
  // `paths[i]` is compressed at `level` when `wanted[i]`; at most
  // `windowBytes` of input run ahead of the consumer.
  ParallelDeflate(const std::vector<std::string>& paths, const std::vector<std::uint64_t>& sizes,
                  const std::vector<bool>& wanted, int level, std::uint64_t windowBytes);
  ~ParallelDeflate();
  ParallelDeflate(const ParallelDeflate&) = delete;
  ParallelDeflate& operator=(const ParallelDeflate&) = delete;

  // Waits for file `index` (a wanted one, asked for in increasing order)
  // and gives its result; its memory is released for further work. While
  // it waits, the caller deflates small files that are due.
  DeflatedFile Take(std::size_t index);

 private:
  // What one deflating thread keeps from file to file.
  struct Deflater {
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    z_stream stream{};
    // Kept from file to file, never cleared: otherwise every file is read
    // into fresh pages that are faulted in anew.
    unzip::ScratchBuffer buffer;
    bool ok;
  };
  static constexpr std::uint64_t kHelpBytes = 1u << 20;

  // Under the lock: whether the next wanted file may be claimed now.
  bool MayClaim();
  void Run(std::size_t index, Deflater& deflater);
  void Work();

  const std::vector<std::string>& paths_;
  const std::vector<std::uint64_t>& sizes_;
  const std::vector<bool>& wanted_;
  const int level_;
  const std::uint64_t windowBytes_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;            // the next index a worker takes
  std::uint64_t inFlight_ = 0;      // input bytes taken and not yet consumed
  std::vector<DeflatedFile> done_;  // by index
  std::vector<bool> ready_;
  bool stopping_ = false;
  std::unique_ptr<Deflater> own_ = std::make_unique<Deflater>(level_);  // the caller's
  std::vector<std::thread> workers_;
};

}  // namespace sfx::packer
