/*
 * Deflates a list of files on one worker thread per core while a consumer collects the results by
 * index. Workers claim the next wanted file under mutex_, compress it unlocked and publish it in
 * done_ and ready_; Take waits for its index, moves the result out and gives the file's bytes back
 * to the window. One condition variable serves both sides, so changes are announced with
 * notify_all. Failures travel as text in the result, never as a missing result.
 */
#include "parallel_deflate.h"

#include <cstdio>

#include "file_access.h"

namespace sfx::packer {
namespace {

// One file into a raw deflate stream with `stream`, which is reset, not
// made anew, for every file.
DeflatedFile Compress(z_stream& stream, const std::string& path, std::uint64_t expected, unzip::ScratchBuffer& buffer) {
  DeflatedFile out;
  std::FILE* in = OpenFile(path, "rb");
  if (!in) {
    out.error = path + ": cannot be read";
    return out;
  }
  const auto size = static_cast<std::size_t>(expected);
  // The extra byte keeps the request above zero for an empty file.
  buffer.Reserve(size + 1);
  auto* input = reinterpret_cast<unsigned char*>(buffer.data());
  const std::size_t got = std::fread(input, 1, size, in);
  // Reading exactly the expected count cannot show growth, so one more byte is tried: with 10
  // expected, a file now 12 long still gives got = 10. A file that shrank shows as a short count.
  const bool grew = std::fgetc(in) != EOF;
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed || got != expected || grew) {
    out.error = path + (failed ? ": cannot be read" : ": changed while it was being packed");
    return out;
  }
  // The reset also sets total_out back to zero, so dataSize below counts this file alone.
  deflateReset(&stream);
  const std::size_t bound = deflateBound(&stream, static_cast<uLong>(size));
  out.data.reset(new unsigned char[bound]);
  stream.next_in = input;
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = out.data.get();
  stream.avail_out = static_cast<uInt>(bound);
  // With deflateBound's room for output, a single Z_FINISH call can end the stream; any other
  // return is a failure, not a request for more space.
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
    out.error = path + ": cannot be compressed";
    return out;
  }
  out.dataSize = stream.total_out;
  out.crc = static_cast<std::uint32_t>(crc32(0, input, static_cast<uInt>(size)));
  out.size = size;
  return out;
}

}  // namespace

// Negative window bits ask zlib for a raw stream without header or trailer.
ParallelDeflate::Deflater::Deflater(int level)
    : ok(deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK) {}

ParallelDeflate::Deflater::~Deflater() {
  if (ok) deflateEnd(&stream);
}

// The three vectors are kept by reference and must outlive this object. The threads start in the
// body, once the members they use exist.
ParallelDeflate::ParallelDeflate(const std::vector<std::string>& paths, const std::vector<std::uint64_t>& sizes,
                                 const std::vector<bool>& wanted, int level, std::uint64_t windowBytes)
    : paths_(paths),
      sizes_(sizes),
      wanted_(wanted),
      level_(level),
      windowBytes_(windowBytes),
      done_(paths.size()),
      ready_(paths.size(), false) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < cores; ++i) workers_.emplace_back([this] { Work(); });
}

// stopping_ is set under the lock, or a worker that had just tested it could go to sleep and miss
// the notification. Files already claimed are finished; the rest are left.
ParallelDeflate::~ParallelDeflate() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (auto& w : workers_) w.join();
}

// Moves next_ past unwanted files even when it returns false. With a window of 100 and 80 in
// flight, a file of 30 waits; with nothing in flight, a file of 500 goes.
bool ParallelDeflate::MayClaim() {
  // Files not wanted here (folders, files streamed by the caller) are never
  // claimed: they would be read whole and never taken.
  while (next_ < paths_.size() && !wanted_[next_]) ++next_;
  // Run ahead only so far; one file always goes, however large.
  return next_ < paths_.size() && (inFlight_ == 0 || inFlight_ + sizes_[next_] <= windowBytes_);
}

// Call without the lock, which is taken here to publish. A failed file becomes ready as well,
// otherwise Take would wait for it forever.
void ParallelDeflate::Run(std::size_t index, Deflater& deflater) {
  DeflatedFile result;
  if (deflater.ok)
    result = Compress(deflater.stream, paths_[index], sizes_[index], deflater.buffer);
  else
    result.error = "out of memory";
  {
    std::lock_guard lock(mutex_);
    done_[index] = std::move(result);
    ready_[index] = true;
  }
  changed_.notify_all();
}

void ParallelDeflate::Work() {
  Deflater deflater(level_);
  for (;;) {
    std::size_t index;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || next_ >= paths_.size() || MayClaim(); });
      if (stopping_ || next_ >= paths_.size()) break;
      // Claiming the index and charging its size happen under one lock, so no two threads take the
      // same file or overrun the window together.
      index = next_++;
      inFlight_ += sizes_[index];
    }
    Run(index, deflater);
  }
}

// Take an index once, as its size is subtracted on every call. Order matters: bytes of earlier
// files not yet taken can fill the window and keep a later file from being claimed at all.
DeflatedFile ParallelDeflate::Take(std::size_t index) {
  std::unique_lock lock(mutex_);
  // Rather than sit waiting, the writer deflates a small file itself: on a
  // busy machine the workers get less time than the files need.
  const auto mayHelp = [&] { return MayClaim() && sizes_[next_] <= kHelpBytes; };
  while (!ready_[index]) {
    if (mayHelp()) {
      const std::size_t helped = next_++;
      inFlight_ += sizes_[helped];
      lock.unlock();
      Run(helped, *own_);
      lock.lock();
      // The helped file may be the awaited one, or a worker may have finished that meanwhile, so
      // ready_ is tested again before any wait.
      continue;
    }
    changed_.wait(lock, [&] { return ready_[index] || mayHelp(); });
  }
  DeflatedFile result = std::move(done_[index]);
  inFlight_ -= sizes_[index];
  lock.unlock();
  // The bytes just released may let a waiting worker claim the next file.
  changed_.notify_all();
  return result;
}

}  // namespace sfx::packer
