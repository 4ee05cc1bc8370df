/*
 * Adapts the free functions of host::win32 to the Shell interface. Each override passes its
 * arguments on and returns the result unchanged, and the object keeps no state, so one shared
 * instance serves all callers of RealShell.
 */
#include "host/win32/win32_shell.h"

#include "host/win32/host_startup.h"
#include "host/win32/message_pump.h"

namespace sfx::host {
namespace {

class Win32Shell final : public Shell {
 public:
  // The win32:: prefix matters here and below: an unqualified call would find the member of the
  // same name first and recurse without end.
  AnsiText ExecutableFileName() override { return win32::ExecutableFileName(); }
  int ShowMessageBox(const AnsiText& text, std::uint32_t style, const AnsiText& title) override {
    return win32::ShowMessageBox(text, style, title);
  }
  void EndProgram(std::uint32_t code) override { win32::EndProgram(code); }
  void DelayWithEvents(std::int32_t milliseconds) override { win32::DelayWithEvents(milliseconds); }
  AnsiText BrowseForFolder(const AnsiText& title) override { return win32::BrowseForFolder(title); }
  int OpenWebAddress(const AnsiText& address) override { return win32::OpenWebAddress(address); }
  AnsiText GetDesktopFolder() override { return win32::GetDesktopFolder(); }
  int CreateShortcut(const AnsiText& linkPath, const AnsiText& targetPath, const AnsiText& description) override {
    return win32::CreateShortcut(linkPath, targetPath, description);
  }
  int StartProgram(const AnsiText& commandLine) override { return win32::StartProgram(commandLine); }
};

}  // namespace

Shell& RealShell() {
  static Win32Shell shell;
  return shell;
}

}  // namespace sfx::host
