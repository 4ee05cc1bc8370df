#pragma once
// A Shell for tests of the installer's logic: every call is recorded in
// order and results come from fields the test sets. EndProgram records the
// code and returns; the logic returns right after it, as if it had not.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/shell.h"

namespace sfx::host {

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
  // Run inside the next positive DelayWithEvents, as events that arrive
  // during the wait would; once the program has ended no further event runs.
  std::vector<std::function<void()>> eventsDuringDelay;
  // Runs inside every positive DelayWithEvents with its length, after the
  // queued events, unless the program has ended.
  std::function<void(std::int32_t milliseconds)> duringEveryDelay;
  // The code of the first EndProgram; calls after it are recorded too.
  std::optional<std::uint32_t> endedWith;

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
