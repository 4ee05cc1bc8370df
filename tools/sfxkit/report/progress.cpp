/*
 * Draws the progress line on stderr. The constructor decides once whether to draw at all, Update
 * limits how often, and Finish, called directly or by the destructor, ends the line.
 */
#include "progress.h"

#include <cstdio>

#include "console.h"
#include "file_access.h"

namespace sfx::packer {

Progress::Progress(std::string label, std::uint64_t total)
    : label_(std::move(label)),
      total_(total),
      shown_(!Quiet() && IsTerminal(stderr)),
      start_(std::chrono::steady_clock::now()) {}

Progress::~Progress() { Finish(); }

void Progress::Update(std::uint64_t done) {
  if (!shown_) return;
  // Capped at the total, so never above 1000; an unknown total stays at 0.
  const int permille = total_ ? static_cast<int>(std::min<std::uint64_t>(done, total_) * 1000 / total_) : 0;
  const auto now = std::chrono::steady_clock::now();
  // A redraw per 0.1 % or per tenth of a second at most: drawing must not
  // cost what it measures.
  if (permille == lastPermille_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  // Even a changed figure waits 50 ms, except 100 %, which must not be skipped.
  if (now - lastDraw_ < std::chrono::milliseconds(50) && permille != 1000) return;
  lastPermille_ = permille;
  lastDraw_ = now;
  Draw(done);
}

void Progress::Draw(std::uint64_t done) {
  constexpr int kWidth = 30;
  // 455 permille fills 455 * 30 / 1000 = 13 of the 30 cells.
  const int filled = lastPermille_ < 0 ? 0 : lastPermille_ * kWidth / 1000;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds / (1024.0 * 1024.0) : 0.0;
  std::fprintf(stderr, "\r%s [%s%s] %5.1f%%  %7.1f MiB/s", label_.c_str(), std::string(filled, '#').c_str(),
               std::string(kWidth - filled, '.').c_str(), lastPermille_ / 10.0, rate);
  std::fflush(stderr);
  drawn_ = true;
}

void Progress::Finish() {
  // Clearing drawn_ below makes a second call, such as the destructor's, print nothing.
  if (!drawn_) return;
  std::fputc('\n', stderr);
  drawn_ = false;
  shown_ = false;
}

}  // namespace sfx::packer
