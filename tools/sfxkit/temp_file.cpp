#include "temp_file.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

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

int Register(const std::string& path) {
  InstallHandlersOnce();
  if (path.size() >= kMaxPath) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (g_used[i]) continue;
    std::memcpy(g_paths[i], path.c_str(), path.size() + 1);
    g_used[i] = 1;
    return i;
  }
  return -1;
}

void Unregister(int slot) {
  if (slot >= 0) g_used[slot] = 0;
}

}  // namespace

void TempFile::Release() {
  if (!path_.empty()) unlink(path_.c_str());
  Unregister(slot_);
  path_.clear();
  slot_ = -1;
}

TempFile::~TempFile() { Release(); }

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::exchange(other.path_, {})), slot_(std::exchange(other.slot_, -1)) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::exchange(other.path_, {});
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

TempFile TempFile::Make(const std::string& stem, std::string* error) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / (stem + "-XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  TempFile f;
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    *error = "cannot make a temporary file: " + std::string(std::strerror(errno));
    return f;
  }
  close(fd);
  f.path_ = name.data();
  f.slot_ = Register(f.path_);
  return f;
}

TempFileGuard::TempFileGuard(std::string path) : path_(std::move(path)), slot_(Register(path_)) {}

TempFileGuard::~TempFileGuard() {
  if (!kept_) unlink(path_.c_str());
  Unregister(slot_);
}

void TempFileGuard::Keep() { kept_ = true; }

}  // namespace sfx::packer
