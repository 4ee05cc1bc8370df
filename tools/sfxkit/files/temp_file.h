#pragma once
// A temporary file that goes away with its owner, and also when the packer
// is interrupted or told to terminate (interrupt_cleanup.h), unless the
// owner keeps it. Whoever makes the file (NewFile, a file system's Create)
// hands its path to one of these at once.
#include <string>

namespace sfx::packer {

class TempFile {
 public:
  TempFile() = default;
  explicit TempFile(std::string path);
  ~TempFile();
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }
  // The file has become the real output (renamed): leave it.
  void Keep();

 private:
  void Release();
  std::string path_;
  int slot_ = -1;
};

}  // namespace sfx::packer
