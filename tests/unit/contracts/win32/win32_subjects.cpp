// The real twins as contract subjects: processes started from copies of a
// sleeping helper under the names a case asks for, registry keys written
// with the Win32 API into one view, and the installer window on the
// desktop.
#include <windows.h>

#include <map>
#include <string>

#include "host/win32/scoped_handles.h"
#include "contracts/subject.h"
#include "support/no_events.h"
#include "text/win32/wide_text.h"
#include "ui/win32/win32_installer_window.h"

namespace sfx::contract {
namespace {

using host::win32::KernelHandle;
using host::win32::RegistryKey;
using text::win32::Cp936ToWide;

std::wstring OwnFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

std::wstring Unique() { return std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount()); }

class Win32ProcessesSubject final : public ProcessesSubject {
 public:
  // GetTempPathW returns a path that ends in a backslash, so the folder's name is joined on
  // directly.
  Win32ProcessesSubject() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"sfx contract " + Unique();
    CreateDirectoryW(folder_.c_str(), nullptr);
  }
  // The order matters: Windows refuses to delete the file of a running program, and
  // RemoveDirectoryW takes only an empty folder. So the processes end first, then their copies go,
  // then the folder.
  ~Win32ProcessesSubject() override {
    for (auto& [id, process] : started_) Stop(process);
    started_.clear();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder_ + L"\\*.exe").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do DeleteFileW((folder_ + L"\\" + found.cFileName).c_str());
      while (FindNextFileW(search, &found));
      // An open search keeps a handle on the folder, which would hold up its removal below.
      FindClose(search);
    }
    RemoveDirectoryW(folder_.c_str());
  }
  host::Processes& Processes() override { return host::RealProcesses(); }

  std::uint32_t Start(const AnsiText& name) override { return Launch(name, L""); }
  std::uint32_t StartWithWindow(const AnsiText& name, const AnsiText& title) override {
    const std::wstring wide = Cp936ToWide(title);
    const std::uint32_t id = Launch(name, L" --window \"" + wide + L"\"");
    // The case goes on once the window is there to be found.
    for (int i = 0; id != 0 && i < 400 && !FindWindowW(nullptr, wide.c_str()); ++i) Sleep(25);
    // Reached after at most 400 waits of 25 ms, about ten seconds, whether or not the window
    // showed up. A failed launch skips the waiting and hands on its 0.
    return id;
  }

 private:
  // Copies the helper under the wanted name and runs the copy, so the system lists the process by
  // that name. A failed copy or start gives 0 and leaves started_ as it was.
  std::uint32_t Launch(const AnsiText& name, const std::wstring& arguments) {
    const std::wstring program = folder_ + L"\\" + Cp936ToWide(name);
    const std::wstring sleeper = OwnFolder() + L"\\..\\host\\SfxSleeper.exe";
    // A second start under the same name reuses the copy already there, which may be running and
    // could not be overwritten.
    if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES &&
        !CopyFileW(sleeper.c_str(), program.c_str(), TRUE)) {
      return 0;
    }
    // The quotes keep the program one argument, as the folder's name has spaces in it.
    // CreateProcessW may write into this buffer, so it has to be a string of our own.
    std::wstring line = L"\"" + program + L"\"" + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
      return 0;
    }
    CloseHandle(info.hThread);
    // Windows does not give a process id out again while a handle to that process is open, so the
    // ids stay good as keys even after a process has ended.
    started_[info.dwProcessId].Reset(info.hProcess);
    return info.dwProcessId;
  }

 public:
  // A process handle becomes signalled when its process ends; one still running after ten seconds
  // gives false. The id must be one that Launch returned and Finish has not dropped.
  bool WaitUntilEnded(std::uint32_t id) override {
    return WaitForSingleObject(started_[id].Get(), 10000) == WAIT_OBJECT_0;
  }
  // A wait of zero only asks for the state: a timeout means the process has not ended.
  bool StillRunning(std::uint32_t id) override {
    return WaitForSingleObject(started_[id].Get(), 0) == static_cast<DWORD>(WAIT_TIMEOUT);
  }
  // Dropping the entry keeps the destructor from stopping the process again; an id not in the map
  // is ignored.
  void Finish(std::uint32_t id) override {
    auto it = started_.find(id);
    if (it == started_.end()) return;
    Stop(it->second);
    started_.erase(it);
  }
  std::uint32_t OwnId() override { return GetCurrentProcessId(); }
  AnsiText OwnName() override { return "contract_tests.exe"; }

 private:
  // TerminateProcess returns before the process is really gone, so the wait of up to ten seconds
  // is what lets a caller count on its end.
  static void Stop(const KernelHandle& process) {
    if (!process) return;
    TerminateProcess(process.Get(), 1);
    WaitForSingleObject(process.Get(), 10000);
  }
  std::wstring folder_;
  std::map<std::uint32_t, KernelHandle> started_;
};

// 64-bit Windows keeps separate SOFTWARE trees for 64-bit and 32-bit programs; the flag picks one
// regardless of how the tests themselves were built.
REGSAM ViewFlag(RegistryView view) { return view == RegistryView::k64Bit ? KEY_WOW64_64KEY : KEY_WOW64_32KEY; }

class Win32RegistrySubject final : public RegistrySubject {
 public:
  Win32RegistrySubject() : name_(L"sfx contract " + Unique()) {}
  // A case may have written to either view, so both are cleared. RegDeleteTreeW takes the named
  // key with everything below it.
  ~Win32RegistrySubject() override {
    for (const RegistryView view : {RegistryView::k64Bit, RegistryView::k32Bit}) {
      RegistryKey software;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | ViewFlag(view), software.Receive()) ==
          ERROR_SUCCESS) {
        RegDeleteTreeW(software.Get(), name_.c_str());
      }
    }
  }
  host::Registry& Registry() override { return host::RealRegistry(); }
  AnsiText Scratch() override { return "SOFTWARE\\" + text::win32::WideToCp936(name_); }
  void AddKey(const AnsiText& keyPath, RegistryView view) override { Create(keyPath, view); }
  void SetValue(const AnsiText& keyPath, const AnsiText& name, ValueType type, const ByteBuffer& data,
                RegistryView view) override {
    RegistryKey key = Create(keyPath, view);
    if (!key) return;
    // Declared outside the switch because bytes may point into it until RegSetValueExW has run.
    std::wstring wide;
    DWORD kind = REG_BINARY;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(data.data());
    DWORD size = static_cast<DWORD>(data.size());
    switch (type) {
      case ValueType::kString:
      case ValueType::kExpandString:
      case ValueType::kMultiString:
        kind = type == ValueType::kString ? REG_SZ : type == ValueType::kExpandString ? REG_EXPAND_SZ : REG_MULTI_SZ;
        wide = Cp936ToWide(data);
        // A plain string's size must count its zero: "ab" becomes three units, six bytes. The
        // pieces of a multi-string bring their own zeros.
        if (type != ValueType::kMultiString) wide.push_back(L'\0');
        bytes = reinterpret_cast<const BYTE*>(wide.data());
        size = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
        break;
      case ValueType::kDword: kind = REG_DWORD; break;
      case ValueType::kBinary: kind = REG_BINARY; break;
    }
    RegSetValueExW(key.Get(), Cp936ToWide(name).c_str(), 0, kind, bytes, size);
  }

 private:
  // Opens the key if it exists and otherwise makes it, with any parents it lacks. On failure the
  // returned handle is empty, which SetValue checks before writing.
  static RegistryKey Create(const AnsiText& keyPath, RegistryView view) {
    RegistryKey key;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, Cp936ToWide(keyPath).c_str(), 0, nullptr, 0, KEY_SET_VALUE | ViewFlag(view),
                    nullptr, key.Receive(), nullptr);
    return key;
  }
  std::wstring name_;
};

using sfx::testing::NoEvents;

class Win32WindowSubject final : public WindowSubject {
 public:
  Win32WindowSubject() { created_ = window_.Create(events_); }
  ~Win32WindowSubject() override {
    // A case may have destroyed the window itself already.
    if (window_.Exists()) DestroyWindow(window_.WindowHandle());
    // The window's quit request must not end a later case's loop.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  ui::InstallerWindow& Window() override { return window_; }
  int ScreenWidth() override { return GetSystemMetrics(SM_CXSCREEN); }
  int ScreenHeight() override { return GetSystemMetrics(SM_CYSCREEN); }
  std::uint32_t OwnerProcessId() override { return created_ ? GetCurrentProcessId() : 0; }

 private:
  // Declared before window_, so it is destroyed after the window that was given it in Create.
  NoEvents events_;
  ui::win32::Win32InstallerWindow window_{
      ui::win32::WindowResources{GetModuleHandleW(nullptr), L"DEFAULT_ICON", L"HAND_CURSOR", ""}};
  bool created_ = false;
};

}  // namespace

std::unique_ptr<ProcessesSubject> MakeWin32Processes() { return std::make_unique<Win32ProcessesSubject>(); }
std::unique_ptr<RegistrySubject> MakeWin32Registry() { return std::make_unique<Win32RegistrySubject>(); }
std::unique_ptr<WindowSubject> MakeWin32Window() { return std::make_unique<Win32WindowSubject>(); }

}  // namespace sfx::contract
