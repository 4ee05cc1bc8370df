#pragma once
// A file made anew under a unique name, written front to back. It is
// created exclusively, so nothing already there (a link planted under the
// name above all) ever receives the bytes. Its owner removes it or keeps
// it; on Windows it is opened sharing deletion, so that an interrupted
// packer can remove it while it is still open.
#include <cstdint>
#include <string>

#include "text/byte_buffer.h"

namespace sfx::packer {

class NewFile {
 public:
  NewFile() = default;
  ~NewFile();
  NewFile(NewFile&& other) noexcept;
  NewFile& operator=(NewFile&& other) noexcept;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // A new file named `stem` followed by a unique suffix. On failure
  // ok() is false and `error` says why (the system's reason).
  static NewFile Create(const std::string& stem, std::string* error);

  bool ok() const { return handle_ != kNone; }
  const std::string& path() const { return path_; }
  // Everything or false, with the system's reason in `error`.
  bool Write(ByteView bytes, std::string* error);
  // Overwrites bytes already written, from `offset`; the next Write still
  // goes on at the end.
  bool WriteAt(std::uint64_t offset, ByteView bytes, std::string* error);
  // Closes the file. `executable`: others may read and run it, where the
  // system keeps such permissions.
  bool Close(bool executable, std::string* error);

 private:
  static constexpr std::intptr_t kNone = -1;
  void Abandon();

  std::string path_;
  std::intptr_t handle_ = kNone;  // a descriptor or a HANDLE
};

}  // namespace sfx::packer
