#pragma once
// Move-only owners of the file-system handle kinds, each with its own empty
// value: CreateFile fails with INVALID_HANDLE_VALUE, and so does
// FindFirstFile, whose handle FindClose releases.
#include <windows.h>

#include <utility>

namespace sfx::host::win32 {

template <BOOL(WINAPI* Release)(HANDLE)>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE h) : h_(h) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(UniqueHandle&& o) noexcept : h_(std::exchange(o.h_, INVALID_HANDLE_VALUE)) {}
  UniqueHandle& operator=(UniqueHandle&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  HANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE; }
  // Closes now; false when the system reports the close failed.
  bool reset() {
    if (h_ == INVALID_HANDLE_VALUE) return true;
    const bool ok = Release(std::exchange(h_, INVALID_HANDLE_VALUE)) != FALSE;
    return ok;
  }

 private:
  HANDLE h_ = INVALID_HANDLE_VALUE;
};

using UniqueFileHandle = UniqueHandle<CloseHandle>;
using UniqueFindHandle = UniqueHandle<FindClose>;

}  // namespace sfx::host::win32
