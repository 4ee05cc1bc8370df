#pragma once
// Working bytes that are always written before they are read. They are left
// uninitialised: zero-filling a read-ahead block sized for large archives
// would touch every page of it for each small one.
#include <cstddef>
#include <cstdlib>
#include <memory>

namespace sfx::unzip {

class ScratchBuffer {
 public:
  ScratchBuffer() = default;
  explicit ScratchBuffer(std::size_t size) { Reserve(size); }

  // Makes room for at least `size` bytes; earlier contents are not kept.
  void Reserve(std::size_t size) {
    if (size <= size_) return;
    bytes_ = std::make_unique_for_overwrite<char[]>(size);
    size_ = size;
  }
  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};

// Where working bytes that can be done without come from: null when they
// cannot be had. Tests give one that fails.
using TryAllocate = void* (*)(std::size_t size);
inline void* TryAllocateFromHeap(std::size_t size) { return std::malloc(size); }

// Working bytes that only speed an operation up. Asking for them never ends
// the process: on a fragmented 32-bit address space a block of tens of
// megabytes may not be there, and the caller then takes its slower way.
class OptionalBuffer {
 public:
  explicit OptionalBuffer(TryAllocate allocate = &TryAllocateFromHeap) : allocate_(allocate) {}
  void SetAllocator(TryAllocate allocate) { allocate_ = allocate ? allocate : &TryAllocateFromHeap; }
  TryAllocate allocator() const { return allocate_; }

  // Room for at least `size` bytes (earlier contents are not kept), or
  // false and no room at all: the smaller block goes first, so that it
  // does not stand in the way of the larger one.
  bool TryReserve(std::size_t size) {
    if (size <= size_) return true;
    bytes_.reset();
    size_ = 0;
    void* p = allocate_(size);
    if (p == nullptr) return false;
    bytes_.reset(static_cast<char*>(p));
    size_ = size;
    return true;
  }
  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }

 private:
  struct Free {
    void operator()(char* p) const { std::free(p); }
  };
  TryAllocate allocate_;
  std::unique_ptr<char, Free> bytes_;
  std::size_t size_ = 0;
};

}  // namespace sfx::unzip
