#pragma once
// The running installer as its handlers share it: the seams it works
// through, the package image, the values read from it and the values the
// installation leaves for later handlers. One object owns it for the life
// of the process; nothing here is process-wide.
#include <cstdint>

#include "host/file_system.h"
#include "host/processes.h"
#include "host/registry.h"
#include "host/shell.h"
#include "host/threads.h"
#include "package/image_source.h"
#include "package/package_settings.h"
#include "text/ansi_text.h"
#include "ui/installer_window.h"

namespace sfx::install {

struct Services {
  host::Shell& shell;
  host::FileSystem& files;
  host::Registry& registry;
  host::Processes& processes;
  ui::InstallerWindow& window;
  // A second thread for extraction to decode on; without one it decodes
  // between its file writes.
  host::Threads* threads = nullptr;
};

// The exit code when the window was closed while the installation ran.
inline constexpr std::int32_t kWindowClosedExitCode = -1;

class InstallerState {
 public:
  InstallerState(Services services, package::ImageSource& image) : services(services), image(image) {}

  Services services;
  // The stub's own image, read a window at a time (never copied whole);
  // the archive of `settings` is a stretch of it.
  package::ImageSource& image;
  package::PackageSettings settings;
  std::uint32_t ownProcessId = 0;
  AnsiText installDir;
  std::int32_t installSucceeded = 0;

  // Ends the program with `code`. The real shell never returns from it; a
  // test double does, and then Ended() is true, so every caller returns at
  // once as if it had not.
  void EndProgram(std::int32_t code) {
    ended_ = true;
    services.shell.EndProgram(static_cast<std::uint32_t>(code));
  }
  bool Ended() const { return ended_; }

  // Waits while the window's events run; false when one of them ended the
  // program (Cancel), so the caller stops.
  [[nodiscard]] bool Wait(std::int32_t milliseconds) {
    services.shell.DelayWithEvents(milliseconds);
    return !ended_;
  }

  // The window may have been closed during a wait; an update that finds it
  // gone ends the program with -1 and answers false. Nothing is shown then:
  // the user closed the installer on purpose, as with Cancel.
  [[nodiscard]] bool WindowStillThere() {
    if (ended_) return false;
    if (services.window.Exists()) return true;
    EndProgram(kWindowClosedExitCode);
    return false;
  }

 private:
  bool ended_ = false;
};

}  // namespace sfx::install
