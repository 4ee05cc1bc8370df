/*
 * Deletes the file it owns on destruction or when assigned over, and keeps its interrupt slot for
 * as long as it keeps the path.
 */
#include "temp_file.h"

#include <utility>

#include "file_access.h"
#include "interrupt_cleanup.h"

namespace sfx::packer {

void TempFile::Release() {
  if (!path_.empty()) RemoveFile(path_);
  // Given up only after the removal, so an interrupt in between still finds the file registered.
  ForgetOnInterrupt(slot_);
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

TempFile::TempFile(std::string path) : path_(std::move(path)), slot_(RemoveOnInterrupt(path_)) {}

void TempFile::Keep() {
  ForgetOnInterrupt(slot_);
  path_.clear();
  slot_ = -1;
}

}  // namespace sfx::packer
