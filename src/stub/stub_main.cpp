// The installer's process entry: start-up, the exit routine, the window,
// the message loop.
#include <windows.h>

#include <optional>

#include "app/overlay_locator.h"
#include "app/package_loader.h"
#include "host/exit_routines.h"
#include "host/shell.h"
#include "host/win32/host_startup.h"
#include "host/win32/mapped_file.h"
#include "host/win32/message_pump.h"
#include "stub/resource_ids.h"
#include "ui/win32/win32_installer_window.h"

namespace {

using sfx::ui::Control;
using sfx::ui::Property;

// Start-up and the licence page, until the installer's owner takes over.
class LicencePage final : public sfx::ui::InstallerEvents {
 public:
  LicencePage(sfx::ui::InstallerWindow& window, sfx::host::Shell& shell) : window_(window), shell_(shell) {}

  void OnInstallerWindowCreated() override {
    // The package travels as the executable's overlay; the file stays
    // mapped for the life of the process, so every section is a view into it.
    image_ = sfx::host::win32::MappedFile::Open(sfx::host::win32::OwnExecutablePath());
    // An image that cannot be read is refused as a damaged package would be.
    const sfx::ByteView block =
        image_ ? sfx::FindPackage(image_->Bytes()).value_or(sfx::ByteView{}) : sfx::ByteView{};
    auto loaded = sfx::LoadPackage(block, shell_.ExecutableFileName());
    if (const auto* error = std::get_if<sfx::LoadError>(&loaded)) {
      shell_.ShowMessageBox(error->message, sfx::host::kMessageBoxIconError, error->title);
      shell_.EndProgram(0);
      return;
    }
    settings_ = std::get<sfx::PackageSettings>(std::move(loaded));
    window_.SetProperty(Control::窗口, Property::kCaption, settings_.licenceTitle);
    window_.SetProperty(Control::编辑框显示内容, Property::kText, settings_.licenceText);
    window_.SetProperty(Control::窗口, Property::kIcon, sfx::ui::PictureBytes{settings_.icon});
    window_.SetProperty(Control::画板版权图片, Property::kBackgroundPicture, sfx::ui::PictureBytes{settings_.cover});
  }
  void OnAcceptClicked() override {}
  void OnRejectClicked() override { shell_.EndProgram(0); }
  void OnBrowseClicked() override {}
  void OnCoverClicked(std::int32_t, std::int32_t, std::int32_t) override {}

 private:
  sfx::ui::InstallerWindow& window_;
  sfx::host::Shell& shell_;
  std::optional<sfx::host::win32::MappedFile> image_;
  sfx::PackageSettings settings_;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  sfx::host::win32::HostStartup();
  sfx::host::Shell& shell = sfx::host::RealShell();

  sfx::win32::Win32InstallerWindow window({instance, TEXT(SFX_DEFAULT_ICON), TEXT(SFX_HAND_CURSOR)});
  LicencePage page(window, shell);
  sfx::host::win32::SetPreTranslateHook(&sfx::win32::Win32InstallerWindow::PreTranslateMessage);
  if (!window.Create(page)) shell.EndProgram(0);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) sfx::host::win32::HandleMessage(message);
  // The window was closed: the same orderly end as Reject.
  shell.EndProgram(0);
  return 0;
}
