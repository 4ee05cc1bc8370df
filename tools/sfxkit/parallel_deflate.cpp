#include "parallel_deflate.h"

#include <cstdio>

#include "file_access.h"

namespace sfx::packer {
namespace {

// One file into a raw deflate stream with `stream`, which is reset, not
// made anew, for every file.
DeflatedFile Compress(z_stream& stream, const std::string& path, std::uint64_t expected) {
  DeflatedFile out;
  std::FILE* in = OpenFile(path, "rb");
  if (!in) {
    out.error = path + ": cannot be read";
    return out;
  }
  std::string input(expected, '\0');
  const std::size_t got = std::fread(input.data(), 1, input.size(), in);
  const bool grew = std::fgetc(in) != EOF;
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed || got != expected || grew) {
    out.error = path + (failed ? ": cannot be read" : ": changed while it was being packed");
    return out;
  }
  deflateReset(&stream);
  out.data.resize(deflateBound(&stream, static_cast<uLong>(input.size())));
  stream.next_in = reinterpret_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data.data());
  stream.avail_out = static_cast<uInt>(out.data.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
    out.error = path + ": cannot be compressed";
    return out;
  }
  out.data.resize(stream.total_out);
  out.crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(input.data()), static_cast<uInt>(input.size())));
  out.size = input.size();
  return out;
}

}  // namespace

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

ParallelDeflate::~ParallelDeflate() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (auto& w : workers_) w.join();
}

void ParallelDeflate::Work() {
  z_stream stream{};
  const bool ok = deflateInit2(&stream, level_, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  for (;;) {
    std::size_t index;
    {
      std::unique_lock lock(mutex_);
      while (next_ < paths_.size() && !wanted_[next_]) ++next_;
      // Run ahead only so far; one file always goes, however large.
      changed_.wait(lock, [&] {
        return stopping_ || next_ >= paths_.size() || inFlight_ == 0 || inFlight_ + sizes_[next_] <= windowBytes_;
      });
      if (stopping_ || next_ >= paths_.size()) break;
      index = next_++;
      inFlight_ += sizes_[index];
    }
    DeflatedFile result = ok ? Compress(stream, paths_[index], sizes_[index]) : DeflatedFile{{}, 0, 0, "out of memory"};
    {
      std::lock_guard lock(mutex_);
      done_[index] = std::move(result);
      ready_[index] = true;
    }
    changed_.notify_all();
  }
  if (ok) deflateEnd(&stream);
}

DeflatedFile ParallelDeflate::Take(std::size_t index) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return ready_[index]; });
  DeflatedFile result = std::move(done_[index]);
  inFlight_ -= sizes_[index];
  lock.unlock();
  changed_.notify_all();
  return result;
}

}  // namespace sfx::packer
