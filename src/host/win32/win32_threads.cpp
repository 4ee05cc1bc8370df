/*
 * Runs jobs on system threads and supplies the lock and wake-up they can share. Threads::Start
 * gives a function and its context to a new thread and returns an object that stands for it;
 * destroying that object waits for the job to return.
 */
#include <windows.h>

#include "host/threads.h"
#include "host/win32/scoped_handles.h"

// The system's own threads and locks rather than the C++ library's: those
// would bring a threading library into the stub for what a few kernel
// calls do.
namespace sfx::host {
namespace {

class SrwMonitor final : public Monitor {
 public:
  void Lock() override { AcquireSRWLockExclusive(&lock_); }
  void Unlock() override { ReleaseSRWLockExclusive(&lock_); }
  // Gives up the lock while asleep and holds it again on return. The caller must hold it on entry
  // and test its condition in a loop, since a wake can come without cause.
  void Wait() override { SleepConditionVariableSRW(&wake_, &lock_, INFINITE, 0); }
  void WakeAll() override { WakeAllConditionVariable(&wake_); }

 private:
  SRWLOCK lock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE wake_ = CONDITION_VARIABLE_INIT;
};

class Win32Thread final : public Thread {
 public:
  Win32Thread(void (*job)(void*), void* context) : job_(job), context_(context) {}
  ~Win32Thread() override {
    // Run reads the job through this object, so it must outlive the thread. After a failed start
    // there is nothing to wait for.
    if (handle_) WaitForSingleObject(handle_.Get(), INFINITE);
  }
  bool Start() {
    handle_.Reset(CreateThread(nullptr, 0, &Run, this, 0, nullptr));
    return handle_.Valid();
  }

 private:
  static DWORD WINAPI Run(void* self) {
    auto* thread = static_cast<Win32Thread*>(self);
    thread->job_(thread->context_);
    return 0;
  }
  void (*job_)(void*);
  void* context_;
  win32::ScopedHandle<win32::KernelHandleTraits> handle_;
};

class Win32Threads final : public Threads {
 public:
  std::unique_ptr<Thread> Start(void (*job)(void*), void* context) override {
    auto thread = std::make_unique<Win32Thread>(job, context);
    if (!thread->Start()) return nullptr;
    return thread;
  }
  std::unique_ptr<Monitor> NewMonitor() override { return std::make_unique<SrwMonitor>(); }
};

}  // namespace

Threads& RealThreads() {
  static Win32Threads threads;
  return threads;
}

}  // namespace sfx::host
