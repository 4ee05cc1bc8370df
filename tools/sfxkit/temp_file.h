#pragma once
// A temporary file that is removed when its owner goes away.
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
  std::string path_;
};

}  // namespace sfx::packer
