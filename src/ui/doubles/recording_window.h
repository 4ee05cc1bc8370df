#pragma once
// An installer window for tests of the page logic: built from the window's
// design (places, captions, visibility), it stores every property by the
// same dispatch as the real window, records every call, and obeys the real
// window's clamps and move rule. A test closes it by clearing `exists`.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/installer_window.h"
#include "ui/window_design.h"

namespace sfx::ui {

// The design name, e.g. "编辑框路径".
const char* ControlName(Control control);

class RecordingWindow : public InstallerWindow {
 public:
  RecordingWindow();

  // The primary screen the window is centred on when it is made.
  const int screenWidth = 1024;
  const int screenHeight = 768;

  // One line per call that changes something, in order:
  // "SetProperty 编辑框路径.8 C:\Program Files", "MoveControl 编辑框显示内容 -,-,-,216".
  std::vector<std::string> calls;
  bool exists = true;
  std::uint32_t ownerProcessId = 4242;
  int paintPasses = 0;
  // Runs at every paint pass, e.g. to close the window in the middle of an
  // extraction.
  std::function<void()> duringPaints;

  PropertyValue GetProperty(Control control, Property property) override;
  void SetProperty(Control control, Property property, const PropertyValue& value) override;
  void MoveControl(Control control, std::optional<std::int32_t> left, std::optional<std::int32_t> top,
                   std::optional<std::int32_t> width = std::nullopt,
                   std::optional<std::int32_t> height = std::nullopt) override;
  bool Exists() override { return exists; }
  std::uint32_t OwnerProcessId() override { return ownerProcessId; }
  void HandlePendingPaints() override {
    ++paintPasses;
    if (duringPaints) duringPaints();
  }

  ControlRect Rect(Control control) const { return Of(control).rect; }
  // The position the progress bar shows (0…100).
  std::int32_t BarPosition() const;
  // The bytes last given as the window icon or the cover picture.
  const ByteBuffer& Picture(Control control) const { return Of(control).picture; }

 private:
  struct State {
    ControlRect rect;
    bool visible = true;
    bool disabled = false;
    AnsiText text;  // caption, edit text, button caption, web address
    AnsiText tag;
    std::int32_t position = 0;
    ByteBuffer picture;
  };
  State& Of(Control control) { return controls_[static_cast<std::size_t>(control)]; }
  const State& Of(Control control) const { return controls_[static_cast<std::size_t>(control)]; }
  bool VisibleOnScreen(Control control) const;

  std::array<State, 13> controls_;
};

}  // namespace sfx::ui
