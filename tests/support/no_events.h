#pragma once
// A window's events that nobody answers: for tests that drive the window
// itself and never click through the installer.
#include <cstdint>

#include "ui/installer_window.h"

namespace sfx::testing {

class NoEvents final : public ui::InstallerEvents {
 public:
  void OnInstallerWindowCreated() override {}
  void OnAcceptClicked() override {}
  void OnRejectClicked() override {}
  void OnBrowseClicked() override {}
  void OnCoverClicked(std::int32_t, std::int32_t, std::int32_t) override {}
};

}  // namespace sfx::testing
