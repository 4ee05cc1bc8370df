// The doubles as contract subjects: what a case arranges goes straight
// into the double's state, in the form the double documents.
#include <algorithm>

#include "host/doubles/memory_registry.h"
#include "host/doubles/recording_processes.h"
#include "contracts/subject.h"
#include "ui/doubles/recording_window.h"

namespace sfx::contract {
namespace {

// A process counts as running exactly while its id is in the double's running list, so arranging a
// case and judging its outcome both go through that list.
class RecordingProcessesSubject final : public ProcessesSubject {
 public:
  // The subject's own process is listed like any other, since the cases look it up by id and also
  // ask to end it by name.
  RecordingProcessesSubject() {
    processes_.ownProcessId = kOwnId;
    processes_.running.push_back({kOwnId, OwnName()});
  }
  host::Processes& Processes() override { return processes_; }
  // Ids count up from 100 and are not reused, so they differ from kOwnId and are never the 0 that
  // the cases take for a failed start.
  std::uint32_t Start(const AnsiText& name) override {
    processes_.running.push_back({nextId_, name});
    return nextId_++;
  }
  std::uint32_t StartWithWindow(const AnsiText& name, const AnsiText& title) override {
    const std::uint32_t id = Start(name);
    processes_.windows.push_back({title, id});
    return id;
  }
  // Nothing runs in the background here, so one look at the list replaces the wait.
  bool WaitUntilEnded(std::uint32_t id) override { return !StillRunning(id); }
  bool StillRunning(std::uint32_t id) override {
    return std::any_of(processes_.running.begin(), processes_.running.end(),
                       [&](const host::ProcessRecord& r) { return r.processId == id; });
  }
  // The windows go too, or a title could still lead to a process that has ended. An id already
  // gone is no error: the cases also finish processes that were ended by name.
  void Finish(std::uint32_t id) override {
    std::erase_if(processes_.running, [&](const host::ProcessRecord& r) { return r.processId == id; });
    std::erase_if(processes_.windows, [&](const auto& w) { return w.processId == id; });
  }
  std::uint32_t OwnId() override { return kOwnId; }
  AnsiText OwnName() override { return "contract_tests.exe"; }

 private:
  static constexpr std::uint32_t kOwnId = 4;
  host::RecordingProcesses processes_;
  std::uint32_t nextId_ = 100;
};

// Every key goes under the local machine root, the one the contract's fixture reads from. Each
// subject holds its own registry, so nothing written in one case is left for the next.
class MemoryRegistrySubject final : public RegistrySubject {
 public:
  host::Registry& Registry() override { return registry_; }
  AnsiText Scratch() override { return "SOFTWARE\\sfx contract"; }
  void AddKey(const AnsiText& keyPath, RegistryView view) override {
    registry_.AddKey(host::RegistryRoot::kLocalMachine, keyPath, ViewOf(view));
  }
  void SetValue(const AnsiText& keyPath, const AnsiText& name, ValueType type, const ByteBuffer& data,
                RegistryView view) override {
    // The double holds what the ANSI functions give: a string with its zero.
    ByteBuffer held = data;
    // Only these two types get a zero added: "w" is held as two bytes and an empty string as one,
    // so it does not read as empty. A multi-string comes from the case with its zeros already in
    // place.
    if (type == ValueType::kString || type == ValueType::kExpandString) held.push_back('\0');
    registry_.SetValue(host::RegistryRoot::kLocalMachine, keyPath, name, held, ViewOf(view));
  }

 private:
  static host::MemoryRegistry::View ViewOf(RegistryView view) {
    return view == RegistryView::k64Bit ? host::MemoryRegistry::View::kNative
                                        : host::MemoryRegistry::View::kFor32BitPrograms;
  }
  host::MemoryRegistry registry_;
};

// The expected screen size and owner come from the same double that the cases drive, so both sides
// always speak of one window.
class RecordingWindowSubject final : public WindowSubject {
 public:
  ui::InstallerWindow& Window() override { return window_; }
  int ScreenWidth() override { return window_.screenWidth; }
  int ScreenHeight() override { return window_.screenHeight; }
  std::uint32_t OwnerProcessId() override { return window_.ownerProcessId; }

 private:
  ui::RecordingWindow window_;
};

}  // namespace

// The classes stay private to this file; callers get a new subject from each call, with no state
// carried over, and see it only through its interface.
std::unique_ptr<ProcessesSubject> MakeRecordingProcesses() { return std::make_unique<RecordingProcessesSubject>(); }
std::unique_ptr<RegistrySubject> MakeMemoryRegistry() { return std::make_unique<MemoryRegistrySubject>(); }
std::unique_ptr<WindowSubject> MakeRecordingWindow() { return std::make_unique<RecordingWindowSubject>(); }

}  // namespace sfx::contract
