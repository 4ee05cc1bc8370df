#pragma once
// Progress of a long run. On a terminal: one line redrawn in place, a bar,
// the percentage and the throughput. Anywhere else (a pipe, a CI log), or
// with --quiet: nothing, so logs keep only results.
#include <chrono>
#include <cstdint>
#include <string>

namespace sfx::packer {

class Progress {
 public:
  // `label` leads the line; `total` is the work in bytes (0 when unknown).
  Progress(std::string label, std::uint64_t total);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Update(std::uint64_t done);
  // Ends the line (only when one was drawn).
  void Finish();

 private:
  void Draw(std::uint64_t done);

  std::string label_;
  std::uint64_t total_;
  bool shown_;
  bool drawn_ = false;
  int lastPermille_ = -1;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace sfx::packer
