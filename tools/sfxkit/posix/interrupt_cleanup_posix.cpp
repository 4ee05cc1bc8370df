/*
 * Deletes registered temporary files when a signal ends the program. RemoveOnInterrupt stores a
 * path in a free slot and returns its number, which ForgetOnInterrupt takes to release it.
 */
#include "interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace sfx::packer {
namespace {

// Fixed storage, so that the signal handler touches nothing but plain
// memory and unlink().
constexpr int kSlots = 16;
constexpr std::size_t kMaxPath = 4096;
char g_paths[kSlots][kMaxPath];
volatile sig_atomic_t g_used[kSlots];

extern "C" void RemoveTemporariesAndDie(int sig) {
  for (int i = 0; i < kSlots; ++i) {
    if (g_used[i]) unlink(g_paths[i]);
  }
  // With the default action restored, the raised signal ends the process once the handler returns,
  // so the parent sees a death by signal.
  std::signal(sig, SIG_DFL);
  raise(sig);
}

void InstallHandlersOnce() {
  static const bool installed = [] {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      struct sigaction sa {};
      sa.sa_handler = RemoveTemporariesAndDie;
      sigemptyset(&sa.sa_mask);
      sigaction(sig, &sa, nullptr);
    }
    return true;
  }();
  (void)installed;
}

}  // namespace

int RemoveOnInterrupt(const std::string& path) {
  InstallHandlersOnce();
  // A path needs room for its closing zero. The -1 may be passed to ForgetOnInterrupt, which
  // ignores it.
  if (path.size() >= kMaxPath) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (g_used[i]) continue;
    // Copy first, mark second: a slot marked early could make the handler unlink a half-copied
    // name.
    std::memcpy(g_paths[i], path.c_str(), path.size() + 1);
    g_used[i] = 1;
    return i;
  }
  return -1;
}

void ForgetOnInterrupt(int slot) {
  if (slot >= 0 && slot < kSlots) g_used[slot] = 0;
}

// The handler ends the process itself, so there is nothing to poll for.
bool InterruptRequested() { return false; }

}  // namespace sfx::packer
