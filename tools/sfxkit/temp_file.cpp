#include "temp_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace sfx::packer {

TempFile::~TempFile() {
  if (!path_.empty()) unlink(path_.c_str());
}

TempFile::TempFile(TempFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    if (!path_.empty()) unlink(path_.c_str());
    path_ = std::exchange(other.path_, {});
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
  return f;
}

}  // namespace sfx::packer
