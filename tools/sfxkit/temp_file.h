#pragma once
// Temporary files that go away with their owner, and also when the packer
// is interrupted or told to terminate (interrupt_cleanup.h), unless the
// owner keeps them.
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
  // Takes charge of a file already made at `path`.
  static TempFile Adopt(std::string path);
  const std::string& path() const { return path_; }
  // The file has become the real output (renamed): leave it.
  void Keep();

 private:
  void Release();
  std::string path_;
  int slot_ = -1;
};

}  // namespace sfx::packer
