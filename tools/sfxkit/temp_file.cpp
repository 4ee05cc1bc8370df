/*
 * Ties a file on disk to an object and to a slot in the interrupt cleanup. Make and Adopt fill
 * both, a move hands both on, and Release or Keep gives both up, Release deleting the file as
 * well.
 */
#include "temp_file.h"

#include <filesystem>
#include <utility>

#include "file_access.h"
#include "interrupt_cleanup.h"
#include "new_file.h"
#include "utf8_path.h"

namespace sfx::packer {

void TempFile::Release() {
  // Removed before the slot is given up, so an interrupt in between still finds the file
  // registered.
  if (!path_.empty()) RemoveFile(path_);
  ForgetOnInterrupt(slot_);
  path_.clear();
  slot_ = -1;
}

TempFile::~TempFile() { Release(); }

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::exchange(other.path_, {})), slot_(std::exchange(other.slot_, -1)) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    // The file owned so far is deleted before the other one is taken over.
    Release();
    path_ = std::exchange(other.path_, {});
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

TempFile TempFile::Make(const std::string& stem, std::string* error) {
  std::error_code ec;
  TempFile f;
  std::string why;
  const auto stemPath = std::filesystem::temp_directory_path(ec) / PathFromUtf8(stem + "-");
  NewFile file = NewFile::Create(Utf8FromPath(stemPath), &why);
  if (!file.ok() || !file.Close(false, &why)) {
    *error = "cannot make a temporary file: " + why;
    // f does not own the file yet, so its destructor would leave it behind.
    if (!file.path().empty()) RemoveFile(file.path());
    return f;
  }
  f.path_ = file.path();
  f.slot_ = RemoveOnInterrupt(f.path_);
  return f;
}

TempFile TempFile::Adopt(std::string path) {
  TempFile f;
  f.path_ = std::move(path);
  f.slot_ = RemoveOnInterrupt(f.path_);
  return f;
}

void TempFile::Keep() {
  ForgetOnInterrupt(slot_);
  path_.clear();
  slot_ = -1;
}

}  // namespace sfx::packer
