#pragma once
// A second thread, for work that can go on beside the caller's (decoding
// the next entries while this one's file is written), and the one lock
// with a wake-up that hands work between the two.
#include <memory>

namespace sfx::host {

// A lock and a wake-up on it. Wait is called with the lock held; it lets
// the lock go while it sleeps and holds it again when it returns.
class Monitor {
 public:
  virtual ~Monitor() = default;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual void Wait() = 0;
  virtual void WakeAll() = 0;
};

// Holds the monitor's lock for one scope.
class MonitorLock {
 public:
  explicit MonitorLock(Monitor& m) : m_(m) { m_.Lock(); }
  ~MonitorLock() { m_.Unlock(); }
  MonitorLock(const MonitorLock&) = delete;
  MonitorLock& operator=(const MonitorLock&) = delete;

 private:
  Monitor& m_;
};

// One job running on its own thread; destroying this waits for it to end.
class Thread {
 public:
  virtual ~Thread() = default;
};

class Threads {
 public:
  virtual ~Threads() = default;
  // Runs job(context) on a thread of its own; null when no thread can be
  // started, and the caller then does the work itself.
  virtual std::unique_ptr<Thread> Start(void (*job)(void* context), void* context) = 0;
  virtual std::unique_ptr<Monitor> NewMonitor() = 0;
};

// The threads of the platform the program runs on.
Threads& RealThreads();

}  // namespace sfx::host
