// The file's ownership; opening, writing and closing are the system's
// (posix/ and win32/).
#include "new_file.h"

#include <utility>

namespace sfx::packer {

NewFile::~NewFile() { Abandon(); }

NewFile::NewFile(NewFile&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, kNone)) {}

NewFile& NewFile::operator=(NewFile&& other) noexcept {
  if (this != &other) {
    Abandon();
    path_ = std::move(other.path_);
    handle_ = std::exchange(other.handle_, kNone);
  }
  return *this;
}

}  // namespace sfx::packer
