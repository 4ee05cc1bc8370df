#pragma once
// What a contract table runs against: a double or its real twin, made
// fresh for each case by a named maker, plus the few arrangements the
// interface itself cannot make (starting a process, writing a registry
// value). Cases are written once against these.
#include <cstdint>
#include <memory>
#include <ostream>
#include <type_traits>
#include <string>
#include <vector>

#include "host/processes.h"
#include "host/registry.h"
#include "text/codepage.h"
#include "ui/installer_window.h"

namespace sfx::contract {

template <typename Subject>
struct SubjectMaker {
  const char* name;
  std::unique_ptr<Subject> (*make)();
  friend void PrintTo(const SubjectMaker& maker, std::ostream* out) { *out << maker.name; }
};

// Source files are UTF-8; the interfaces take code page 936.
inline AnsiText Cp936(const char* utf8) { return text::Utf8ToCp936(utf8).value_or("<not cp936>"); }

class ProcessesSubject {
 public:
  virtual ~ProcessesSubject() = default;
  virtual host::Processes& Processes() = 0;
  // Starts a process whose executable is named `name`; its id, 0 if none.
  virtual std::uint32_t Start(const AnsiText& name) = 0;
  // The same, the process showing a top-level window titled `title`.
  virtual std::uint32_t StartWithWindow(const AnsiText& name, const AnsiText& title) = 0;
  // Whether the process has ended (the real one is waited for a while).
  virtual bool WaitUntilEnded(std::uint32_t id) = 0;
  virtual bool StillRunning(std::uint32_t id) = 0;
  // Ends it by other means, as if it had exited on its own.
  virtual void Finish(std::uint32_t id) = 0;
  // The process the code under test runs in, and its executable name.
  virtual std::uint32_t OwnId() = 0;
  virtual AnsiText OwnName() = 0;
};

enum class RegistryView { k64Bit, k32Bit };
enum class ValueType { kString, kExpandString, kMultiString, kDword, kBinary };

class RegistrySubject {
 public:
  virtual ~RegistrySubject() = default;
  virtual host::Registry& Registry() = 0;
  // A key of this case's own under HKEY_LOCAL_MACHINE, removed afterwards.
  virtual AnsiText Scratch() = 0;
  virtual void AddKey(const AnsiText& keyPath, RegistryView view) = 0;
  // Strings come as code page 936 without their zero; a multi-string as its
  // pieces each ended by a zero; numbers and binaries as their bytes.
  virtual void SetValue(const AnsiText& keyPath, const AnsiText& name, ValueType type, const ByteBuffer& data,
                        RegistryView view) = 0;
};

class WindowSubject {
 public:
  virtual ~WindowSubject() = default;
  virtual ui::InstallerWindow& Window() = 0;
  // The primary screen's size the window was centred on.
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
  virtual std::uint32_t OwnerProcessId() = 0;
};

std::unique_ptr<ProcessesSubject> MakeRecordingProcesses();
std::unique_ptr<RegistrySubject> MakeMemoryRegistry();
std::unique_ptr<WindowSubject> MakeRecordingWindow();
#ifdef _WIN32
std::unique_ptr<ProcessesSubject> MakeWin32Processes();
std::unique_ptr<RegistrySubject> MakeWin32Registry();
std::unique_ptr<WindowSubject> MakeWin32Window();
#endif

// The double everywhere; under Windows its real twin too.
template <typename Subject>
std::vector<SubjectMaker<Subject>> Makers(std::unique_ptr<Subject> (*double_)(),
                                         std::type_identity_t<std::unique_ptr<Subject> (*)()> real) {
  std::vector<SubjectMaker<Subject>> makers{{"Double", double_}};
  if (real) makers.push_back({"Real", real});
  return makers;
}

#ifdef _WIN32
#define SFX_REAL_TWIN(maker) (maker)
#else
#define SFX_REAL_TWIN(maker) nullptr
#endif

struct MakerName {
  template <typename Param>
  std::string operator()(const Param& info) const {
    return info.param.name;
  }
};

}  // namespace sfx::contract
