// The installer's process entry: start-up, the exit routine, the window,
// the message loop.
#include <windows.h>

#include <optional>

#include "app/cover_link.h"
#include "app/installer.h"
#include "host/exit_routines.h"
#include "host/file_system.h"
#include "host/processes.h"
#include "host/registry.h"
#include "host/shell.h"
#include "host/threads.h"
#include "host/win32/host_startup.h"
#include "host/win32/message_pump.h"
#include "host/win32/own_executable_path.h"
#include "package/image_reader.h"
#include "package/win32/mapped_image.h"
#include "stub/resource_ids.h"
#include "ui/win32/win32_installer_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  sfx::host::win32::HostStartup();
  sfx::host::Shell& shell = sfx::host::RealShell();

  // The package travels in the executable's own file, kept open for the
  // life of the process and mapped a window at a time: the archive is
  // written from it when the installation runs. An image that cannot be
  // opened is refused as a damaged package.
  const auto image =
      sfx::package::win32::MappedImage::Open(sfx::host::win32::OwnExecutablePath(), sfx::package::DefaultImageWindow());
  sfx::package::MemoryImageSource nothing({});
  sfx::ui::win32::Win32InstallerWindow window(
      {instance, TEXT(SFX_DEFAULT_ICON), TEXT(SFX_HAND_CURSOR), sfx::app::CoverWebAddress().c_str()});
  sfx::app::Installer installer(
      {shell, sfx::host::RealFileSystem(), sfx::host::RealRegistry(), sfx::host::RealProcesses(), window,
       &sfx::host::RealThreads()},
      image ? static_cast<sfx::package::ImageSource&>(*image) : nothing);
  sfx::host::RegisterExitRoutine([&installer] { installer.ReleasePackage(); });

  sfx::host::win32::SetPreTranslateHook(&sfx::ui::win32::Win32InstallerWindow::PreTranslateMessage);
  if (!window.Create(installer)) shell.EndProgram(0);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) sfx::host::win32::HandleMessage(message);
  // The window was closed: the same orderly end as Reject.
  shell.EndProgram(0);
  return 0;
}
