/*
 * Logs calls (ExecutableFileName excepted) and answers from preset fields; EndProgram and
 * DelayWithEvents also run exit routines and test events. Once `endedWith` is set, further events
 * are skipped and EndProgram only logs.
 */
#include "host/doubles/recording_shell.h"

#include "host/exit_routines.h"

namespace sfx::host {

AnsiText RecordingShell::ExecutableFileName() { return executableFileName; }

int RecordingShell::ShowMessageBox(const AnsiText& text, std::uint32_t style, const AnsiText& title) {
  calls.push_back("ShowMessageBox " + text + "|" + std::to_string(style) + "|" + title);
  return messageBoxResult;
}

void RecordingShell::EndProgram(std::uint32_t code) {
  calls.push_back("EndProgram " + std::to_string(static_cast<std::int32_t>(code)));
  if (endedWith) return;
  // Set before the routines run, so one that calls EndProgram again is logged but neither replaces
  // the code nor starts them anew.
  endedWith = code;
  RunExitRoutines();
}

void RecordingShell::DelayWithEvents(std::int32_t milliseconds) {
  calls.push_back("DelayWithEvents " + std::to_string(milliseconds));
  if (milliseconds <= 0) return;
  std::vector<std::function<void()>> events;
  // Emptied before running, so an event that queues another leaves it for the next positive delay,
  // and a nested delay repeats none.
  events.swap(eventsDuringDelay);
  for (const auto& event : events) {
    if (endedWith) return;
    event();
  }
  if (duringEveryDelay && !endedWith) duringEveryDelay(milliseconds);
}

AnsiText RecordingShell::BrowseForFolder(const AnsiText& title) {
  calls.push_back("BrowseForFolder " + title);
  return browseResult;
}

int RecordingShell::OpenWebAddress(const AnsiText& address) {
  calls.push_back("OpenWebAddress " + address);
  // An empty address fails whatever result is preset.
  return address.empty() ? 0 : openWebAddressResult;
}

AnsiText RecordingShell::GetDesktopFolder() {
  calls.push_back("GetDesktopFolder");
  return desktopFolder;
}

int RecordingShell::CreateShortcut(const AnsiText& linkPath, const AnsiText& targetPath, const AnsiText& description) {
  calls.push_back("CreateShortcut " + linkPath + "|" + targetPath + "|" + description);
  return createShortcutResult;
}

int RecordingShell::StartProgram(const AnsiText& commandLine) {
  calls.push_back("StartProgram " + commandLine);
  return startProgramResult;
}

}  // namespace sfx::host
