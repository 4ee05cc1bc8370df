#pragma once
// Owners of the GDI and USER handles the picture code creates: each frees its
// handle the one way its kind is freed, and is empty as 0.
#include <windows.h>

#include <utility>

namespace sfx::win32 {

template <typename Handle, BOOL(WINAPI* Free)(Handle)>
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(Handle h) : h_(h) {}
  OwnedHandle(OwnedHandle&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  OwnedHandle& operator=(OwnedHandle&& o) noexcept {
    if (this != &o) Reset(std::exchange(o.h_, nullptr));
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { Reset(); }

  Handle Get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  Handle Release() { return std::exchange(h_, nullptr); }
  void Reset(Handle h = nullptr) {
    if (h_ != nullptr) Free(h_);
    h_ = h;
  }

 private:
  Handle h_ = nullptr;
};

inline BOOL WINAPI DeleteGdiObject(HGDIOBJ h) { return DeleteObject(h); }

using IconHandle = OwnedHandle<HICON, DestroyIcon>;
using GdiObjectHandle = OwnedHandle<HGDIOBJ, DeleteGdiObject>;  // bitmaps, brushes, fonts
using MemoryDcHandle = OwnedHandle<HDC, DeleteDC>;

}  // namespace sfx::win32
