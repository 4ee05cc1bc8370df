/*
 * Runs jobs on standard threads and offers monitors that pair one mutex with one condition
 * variable.
 */
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/threads.h"

namespace sfx::host {
namespace {

class StdMonitor final : public Monitor {
 public:
  void Lock() override { mutex_.lock(); }
  void Unlock() override { mutex_.unlock(); }
  void Wait() override {
    // The caller must already hold the lock: it is adopted here, and release() keeps it held for
    // the caller's Unlock. Wakeups can be spurious, so callers must recheck their condition.
    std::unique_lock<std::mutex> held(mutex_, std::adopt_lock);
    wake_.wait(held);
    held.release();
  }
  void WakeAll() override { wake_.notify_all(); }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
};

class StdThread final : public Thread {
 public:
  StdThread(void (*job)(void*), void* context) : thread_(job, context) {}
  // Blocks until the job returns, so a job must not destroy its own handle.
  ~StdThread() override { thread_.join(); }

 private:
  std::thread thread_;
};

class StdThreads final : public Threads {
 public:
  std::unique_ptr<Thread> Start(void (*job)(void*), void* context) override {
    return std::make_unique<StdThread>(job, context);
  }
  std::unique_ptr<Monitor> NewMonitor() override { return std::make_unique<StdMonitor>(); }
};

}  // namespace

Threads& RealThreads() {
  static StdThreads threads;
  return threads;
}

}  // namespace sfx::host
