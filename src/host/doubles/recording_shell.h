#pragma once
// A Shell for tests of the installer's logic: every call is recorded in
// order, results come from fields the test sets, and EndProgram unwinds
// like the real one never returning.
#include <cstdint>
#include <string>
#include <vector>

#include "host/shell.h"

namespace sfx::host {

// Thrown by RecordingShell::EndProgram so that nothing after it in a
// handler runs, as with the real one.
struct ProgramEnded {
  std::uint32_t code;
};

class RecordingShell : public Shell {
 public:
  // One line per call, e.g. "StartProgram C:\App\app.exe".
  std::vector<std::string> calls;

  AnsiText executableFileName = "setup.exe";
  int messageBoxResult = kPressedOk;
  AnsiText browseResult;
  int openWebAddressResult = 1;
  AnsiText desktopFolder = "C:\\Users\\user\\Desktop\\";
  int createShortcutResult = 1;
  int startProgramResult = 1;
  // Run inside DelayWithEvents, as events would run during the wait.
  std::vector<void (*)()> eventsDuringDelay;

  AnsiText ExecutableFileName() override;
  int ShowMessageBox(const AnsiText& text, std::uint32_t style, const AnsiText& title) override;
  void EndProgram(std::uint32_t code) override;
  void DelayWithEvents(std::int32_t milliseconds) override;
  AnsiText BrowseForFolder(const AnsiText& title) override;
  int OpenWebAddress(const AnsiText& address) override;
  AnsiText GetDesktopFolder() override;
  int CreateShortcut(const AnsiText& linkPath, const AnsiText& targetPath, const AnsiText& description) override;
  int StartProgram(const AnsiText& commandLine) override;
};

}  // namespace sfx::host
