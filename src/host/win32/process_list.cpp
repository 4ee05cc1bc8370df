#include <windows.h>
#include <tlhelp32.h>

#include <cwchar>
#include <string_view>

#include "host/name_comparison.h"
#include "host/processes.h"
#include "host/win32/scoped_handles.h"
#include "text/win32/wide_text.h"

namespace sfx::host {
namespace {

// Walks a fresh snapshot; `visit` returns false to stop early.
template <typename Visit>
void WalkSnapshot(Visit visit) {
  win32::FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
    if (!visit(entry)) return;
  }
}

std::u16string_view Units(const wchar_t* wide, std::size_t size) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return {reinterpret_cast<const char16_t*>(wide), size};
}

ProcessRecord ToRecord(const PROCESSENTRY32W& entry) {
  ProcessRecord record;
  record.processId = entry.th32ProcessID;
  record.executableName = text::win32::WideToCp936(entry.szExeFile);
  record.moduleId = entry.th32ModuleID;
  record.parentProcessId = entry.th32ParentProcessID;
  record.basePriority = entry.pcPriClassBase;
  record.threadCount = entry.cntThreads;
  return record;
}

DWORD FindProcessToEnd(const AnsiText& name) {
  const DWORD own = GetCurrentProcessId();
  const std::wstring wide = text::win32::Cp936ToWide(name);
  if (HWND window = FindWindowW(nullptr, wide.c_str())) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != 0 && owner != own) return owner;
  }
  DWORD found = 0;
  WalkSnapshot([&](const PROCESSENTRY32W& entry) {
    // The snapshot's own UTF-16 name is compared, so a name that code page
    // 936 cannot hold is never mistaken for another. The installer's own
    // process is skipped, or an installer named like a listed program would
    // end itself in the middle of the installation.
    if (entry.th32ProcessID != own &&
        SameNameIgnoringCase(Units(entry.szExeFile, std::wcslen(entry.szExeFile)), Units(wide.data(), wide.size()))) {
      found = entry.th32ProcessID;
      return false;
    }
    return true;
  });
  return found;
}

class Win32Processes final : public Processes {
 public:
  std::vector<ProcessRecord> ListProcesses() override {
    // No limit on the count: a list cut at some length could leave out a
    // program that has to be ended before its files are replaced.
    std::vector<ProcessRecord> list;
    WalkSnapshot([&](const PROCESSENTRY32W& entry) {
      list.push_back(ToRecord(entry));
      return true;
    });
    return list;
  }

  int EndProcessByName(const AnsiText& name) override {
    if (name.empty()) return 0;
    const DWORD id = FindProcessToEnd(name);
    if (id == 0) return 0;
    const win32::KernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, id));
    if (!process) return 0;
    return TerminateProcess(process.Get(), 0) ? 1 : 0;
  }
};

}  // namespace

Processes& RealProcesses() {
  static Win32Processes processes;
  return processes;
}

}  // namespace sfx::host
