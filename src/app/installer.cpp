/*
 * Turns the window's events into the steps of an installation. Window creation loads the package
 * into state_.settings and fills the licence page, or shows the refusal and ends the program.
 * Accept is used twice: the first click switches to the install page, the second runs the
 * installation. The handlers share state_, and creation has to come first, because the install
 * page takes its title and text from the settings loaded there.
 */
#include "app/installer.h"

#include <variant>

#include "install/completion.h"
#include "install/default_install_folder.h"
#include "install/install_texts.h"
#include "install/installation_run.h"
#include "install/status_log.h"
#include "package/overlay_locator.h"
#include "package/package_loader.h"

namespace sfx::app {

using ui::Control;
using ui::PictureBytes;
using ui::Property;

void Installer::OnInstallerWindowCreated() {
  install::Services& s = state_.services;
  state_.ownProcessId = s.window.OwnerProcessId();
  // No package found becomes an empty range, so that this case too goes through LoadPackage and
  // its result instead of a separate path here.
  const package::ImageRange package = package::FindPackage(state_.image).value_or(package::ImageRange{});
  auto loaded = package::LoadPackage(state_.image, package, s.shell.ExecutableFileName());
  if (const auto* error = std::get_if<package::LoadError>(&loaded)) {
    s.shell.ShowMessageBox(error->message, host::kMessageBoxIconError, error->title);
    // The return after this keeps control away from the std::get below, which would throw because
    // `loaded` holds an error.
    state_.EndProgram(0);
    return;
  }
  state_.settings = std::move(std::get<package::PackageSettings>(loaded));
  const package::PackageSettings& settings = state_.settings;
  s.window.SetProperty(Control::编辑框路径, Property::kText,
                       install::DefaultInstallFolder(s.registry, s.files, settings.softwareName));
  s.window.SetProperty(Control::窗口, Property::kCaption, settings.licenceTitle);
  s.window.SetProperty(Control::编辑框显示内容, Property::kText, settings.licenceText);
  s.window.SetProperty(Control::窗口, Property::kIcon, PictureBytes{settings.icon});
  s.window.SetProperty(Control::画板版权图片, Property::kBackgroundPicture, PictureBytes{settings.cover});
}

void Installer::OnRejectClicked() { state_.EndProgram(0); }

void Installer::OnAcceptClicked() {
  // The page is the Accept button's caption.
  const AnsiText caption = state_.services.window.GetText(Control::按钮接受, Property::kButtonCaption);
  if (caption == install::texts::kAccept) {
    ShowInstallPage();
  } else if (caption == install::texts::kInstall) {
    Install();
  }
}

void Installer::ShowInstallPage() {
  ui::InstallerWindow& window = state_.services.window;
  window.MoveControl(Control::编辑框显示内容, std::nullopt, std::nullopt, std::nullopt, 216);
  // The panel goes directly below the shortened display box, read back
  // after its move.
  const std::int32_t left = window.GetNumber(Control::编辑框显示内容, Property::kLeft);
  const std::int32_t top = window.GetNumber(Control::编辑框显示内容, Property::kTop);
  const std::int32_t height = window.GetNumber(Control::编辑框显示内容, Property::kHeight);
  // With the box at top 20 and height 216, the panel lands at 236.
  window.MoveControl(Control::图片框选择目录, left, top + height);
  window.SetProperty(Control::图片框选择目录, Property::kVisible, true);
  // Also switches the page: from here on OnAcceptClicked finds kInstall and calls Install, so this
  // text and the comparison there have to stay the same.
  window.SetProperty(Control::按钮接受, Property::kButtonCaption, AnsiText(install::texts::kInstall));
  window.SetProperty(Control::按钮拒绝, Property::kButtonCaption, AnsiText(install::texts::kCancel));
  window.SetProperty(Control::窗口, Property::kCaption, state_.settings.installTitle);
  window.SetProperty(Control::编辑框显示内容, Property::kText, state_.settings.installText);
}

void Installer::Install() {
  ui::InstallerWindow& window = state_.services.window;
  // Disabled for good: nothing enables it again, also after a failure.
  window.SetProperty(Control::按钮接受, Property::kDisabled, true);
  window.SetProperty(Control::编辑框显示内容, Property::kText, AnsiText());
  const AnsiText path = window.GetText(Control::编辑框路径, Property::kText);
  install::RunInstallation(state_, path);
  // RunInstallation can end the program itself, and then completion must not run. Otherwise it
  // runs only when installSucceeded is exactly 1.
  if (state_.Ended()) return;
  if (state_.installSucceeded == 1) install::CompleteInstallation(state_);
}

void Installer::OnBrowseClicked() {
  const AnsiText folder = state_.services.shell.BrowseForFolder(AnsiText(install::texts::kBrowseTitle));
  // An empty answer leaves the path in the box as it was.
  if (folder.empty()) return;
  state_.services.window.SetProperty(Control::编辑框路径, Property::kText, folder);
}

void Installer::OnCoverClicked(std::int32_t, std::int32_t, std::int32_t) {
  (void)install::OpenErrorPage(state_, coverLink_);
}

}  // namespace sfx::app
