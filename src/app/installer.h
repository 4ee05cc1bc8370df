#pragma once
// The running installer: owns its state (the seams, the package block, the
// values read from it, what the installation leaves for later handlers) and
// handles the window's events by their design names.
//
// The process entry, once HostStartup has run:
//   sfx::app::Installer installer({shell, files, registry, processes, window}, image);
//   sfx::host::RegisterExitRoutine([&installer] { installer.ReleasePackage(); });
// then creates the window with `installer` as its InstallerEvents and runs
// the message loop.
#include <cstdint>
#include <utility>

#include "app/cover_link.h"
#include "install/installer_state.h"
#include "ui/installer_window.h"

namespace sfx::app {

class Installer final : public ui::InstallerEvents {
 public:
  // `image` is the stub's own file, read a window at a time and kept open
  // for the life of the process (empty when it could not be opened: refused
  // as a damaged package). A bare package block is taken too.
  // `coverLink` is opened by a click on the cover (empty: nothing opens).
  Installer(install::Services services, package::ImageSource& image, AnsiText coverLink = CoverWebAddress())
      : state_(services, image), coverLink_(std::move(coverLink)) {}

  void OnInstallerWindowCreated() override;
  void OnAcceptClicked() override;
  void OnRejectClicked() override;
  void OnBrowseClicked() override;
  void OnCoverClicked(std::int32_t x, std::int32_t y, std::int32_t keys) override;

  // The exit routine: releases every package value.
  void ReleasePackage() { state_.settings = package::PackageSettings{}; }

  install::InstallerState& state() { return state_; }
  const install::InstallerState& state() const { return state_; }

 private:
  void ShowInstallPage();
  void Install();

  install::InstallerState state_;
  AnsiText coverLink_;
};

}  // namespace sfx::app
