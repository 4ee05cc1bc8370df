#pragma once
// Temporary files that go away with their owner, and also when the packer
// is interrupted or told to terminate (interrupt_cleanup.h).
#include <string>

namespace sfx::packer {

class TempFile {
 public:
  TempFile() = default;
  ~TempFile();
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // An empty file in the temporary folder; path() is empty on failure and
  // `error` says why.
  static TempFile Make(const std::string& stem, std::string* error);
  const std::string& path() const { return path_; }

 private:
  void Release();
  std::string path_;
  int slot_ = -1;
};

// Removes the file at `path` when it goes out of scope, unless kept.
class TempFileGuard {
 public:
  explicit TempFileGuard(std::string path);
  ~TempFileGuard();
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  // The file has become the real output (renamed): leave it.
  void Keep();

 private:
  std::string path_;
  int slot_;
  bool kept_ = false;
};

}  // namespace sfx::packer
