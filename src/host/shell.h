#pragma once
// The shell seam: everything the installer's logic asks of the desktop
// besides files and processes. Results are those the installer relies on:
// 1 or nonzero for success, 0 or an empty text for failure.
#include <cstdint>

#include "text/ansi_text.h"

namespace sfx::host {

// Message-box style bits the installer passes.
inline constexpr std::uint32_t kMessageBoxIconError = 16;

// Button codes ShowMessageBox gives back.
enum MessageBoxResult : int {
  kPressedOk = 0,
  kPressedCancel = 1,
  kPressedAbort = 2,
  kPressedRetry = 3,
  kPressedIgnore = 4,
  kPressedYes = 5,
  kPressedNo = 6,
};

class Shell {
 public:
  virtual ~Shell() = default;

  // The running executable's file name without folder.
  virtual AnsiText ExecutableFileName() = 0;
  // A task-modal box; the code of the button pressed.
  virtual int ShowMessageBox(const AnsiText& text, std::uint32_t style, const AnsiText& title) = 0;
  // Runs the registered exit routines, releases the host and ends the
  // process with `code`. The real one never returns; a test double records
  // the end and returns, so the logic returns straight after every call
  // that can end the program (this one, and every wait in which an event
  // may end it) and tests see the same steps run as the real installer.
  virtual void EndProgram(std::uint32_t code) = 0;
  // Waits `milliseconds` while handling window events as the message loop
  // does; returns at once for 0 or less.
  virtual void DelayWithEvents(std::int32_t milliseconds) = 0;

  // The chosen folder (a drive root keeps its backslash), or empty.
  virtual AnsiText BrowseForFolder(const AnsiText& title) = 0;
  // 1 when the address was handed to a browser.
  virtual int OpenWebAddress(const AnsiText& address) = 0;
  // The user's desktop folder ending in one backslash, or empty.
  virtual AnsiText GetDesktopFolder() = 0;
  // 1 when the link file was saved (an existing one is replaced).
  virtual int CreateShortcut(const AnsiText& linkPath, const AnsiText& targetPath,
                             const AnsiText& description) = 0;
  // 1 when the process was created.
  virtual int StartProgram(const AnsiText& commandLine) = 0;
};

// The desktop the installer runs on (Windows only).
Shell& RealShell();

}  // namespace sfx::host
