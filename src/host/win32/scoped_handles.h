#pragma once
// One small move-only owner per kind of Windows handle, each knowing the
// value its creator returns on failure: CreateFile and Toolhelp give
// INVALID_HANDLE_VALUE, OpenProcess/CreateProcess/CreateFileMapping give
// NULL, FindFirstFile gives INVALID_HANDLE_VALUE but closes with FindClose.
#include <windows.h>
#include <objbase.h>

#include <utility>

namespace sfx::host::win32 {

template <typename Traits>
class ScopedHandle {
 public:
  using Type = typename Traits::Type;
  ScopedHandle() = default;
  explicit ScopedHandle(Type h) : h_(h) {}
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ScopedHandle(ScopedHandle&& o) noexcept : h_(std::exchange(o.h_, Traits::Empty())) {}
  ScopedHandle& operator=(ScopedHandle&& o) noexcept {
    if (this != &o) Reset(std::exchange(o.h_, Traits::Empty()));
    return *this;
  }
  ~ScopedHandle() { Reset(); }

  Type Get() const { return h_; }
  bool Valid() const { return h_ != Traits::Empty(); }
  explicit operator bool() const { return Valid(); }
  // Gives the handle up without closing it.
  Type Release() { return std::exchange(h_, Traits::Empty()); }
  void Reset(Type h = Traits::Empty()) {
    if (Valid()) Traits::Close(h_);
    h_ = h;
  }
  // Closes now; false when the system reports that closing failed (for a
  // file, the last buffered write may not have reached the disk).
  bool Close() {
    if (!Valid()) return true;
    return Traits::Close(std::exchange(h_, Traits::Empty()));
  }
  // For out-parameters of creating functions.
  Type* Receive() {
    Reset();
    return &h_;
  }

 private:
  Type h_ = Traits::Empty();
};

struct KernelHandleTraits {  // processes, threads, mappings: NULL when absent
  using Type = HANDLE;
  static Type Empty() { return nullptr; }
  static bool Close(Type h) { return CloseHandle(h) != FALSE; }
};
struct FileHandleTraits {  // files, Toolhelp snapshots: INVALID_HANDLE_VALUE
  using Type = HANDLE;
  static Type Empty() { return INVALID_HANDLE_VALUE; }
  static bool Close(Type h) { return CloseHandle(h) != FALSE; }
};
struct FindHandleTraits {
  using Type = HANDLE;
  static Type Empty() { return INVALID_HANDLE_VALUE; }
  static bool Close(Type h) { return FindClose(h) != FALSE; }
};
struct RegistryKeyTraits {
  using Type = HKEY;
  static Type Empty() { return nullptr; }
  static bool Close(Type h) { return RegCloseKey(h) == ERROR_SUCCESS; }
};
struct ModuleTraits {  // DLLs loaded at run time: NULL when not loaded
  using Type = HMODULE;
  static Type Empty() { return nullptr; }
  static bool Close(Type h) { return FreeLibrary(h) != FALSE; }
};
struct MappedViewTraits {
  using Type = const void*;
  static Type Empty() { return nullptr; }
  static bool Close(Type h) { return UnmapViewOfFile(h) != FALSE; }
};

using KernelHandle = ScopedHandle<KernelHandleTraits>;
using FileHandle = ScopedHandle<FileHandleTraits>;
using FindHandle = ScopedHandle<FindHandleTraits>;
using RegistryKey = ScopedHandle<RegistryKeyTraits>;
using MappedView = ScopedHandle<MappedViewTraits>;
using LoadedModule = ScopedHandle<ModuleTraits>;

// A COM interface pointer, released once.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~ComPtr() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void** ReceiveVoid() { return reinterpret_cast<void**>(&p_); }

 private:
  T* p_ = nullptr;
};

// An item id list returned by the shell, freed with the shell's allocator.
class ItemIdList {
 public:
  explicit ItemIdList(void* p) : p_(p) {}
  ItemIdList(const ItemIdList&) = delete;
  ItemIdList& operator=(const ItemIdList&) = delete;
  ~ItemIdList() { CoTaskMemFree(p_); }
  void* Get() const { return p_; }

 private:
  void* p_;
};

}  // namespace sfx::host::win32
