#pragma once
// The installer window on Windows: the form 窗口 built from the fixed
// design, its numbered properties, MoveControl, the keyboard and the events
// it delivers to the installer's handlers.
#include <windows.h>

#include <array>
#include <optional>

#include "ui/installer_window.h"
#include "ui/window_design.h"
#include "ui/win32/bound_window.h"
#include "ui/win32/gdi_handles.h"
#include "ui/win32/piecewise_text.h"
#include "ui/win32/self_drawn_controls.h"
#include "ui/win32/standard_controls.h"
#include "ui/win32/window_icons.h"

namespace sfx::ui::win32 {

// What the window takes from the executable: its icon and hand pointer.
struct WindowResources {
  HINSTANCE instance = nullptr;
  const wchar_t* defaultIcon = nullptr;
  const wchar_t* handCursor = nullptr;
  // The address the hidden hyperlink is designed with (code page 936).
  const char* webAddress = "";
};

class Win32InstallerWindow final : public ui::InstallerWindow, private BoundWindow {
 public:
  explicit Win32InstallerWindow(const WindowResources& resources);

  // CreateInstallerWindow: builds the window hidden, delivers the created
  // event to `events`, then shows it unless the handler closed it. False
  // when the system could not make the window.
  bool Create(ui::InstallerEvents& events);
  HWND WindowHandle() const { return Handle(); }

  ui::PropertyValue GetProperty(ui::Control control, ui::Property property) override;
  void SetProperty(ui::Control control, ui::Property property, const ui::PropertyValue& value) override;
  void MoveControl(ui::Control control, std::optional<std::int32_t> left, std::optional<std::int32_t> top,
                   std::optional<std::int32_t> width, std::optional<std::int32_t> height) override;
  bool Exists() override;
  std::uint32_t OwnerProcessId() override;
  void HandlePendingPaints() override;

  // For the message pump: Tab, Enter, Esc and F1 before they reach a control.
  static bool PreTranslateMessage(MSG& message);

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool PreTranslate(MSG& message) override;

  bool CreateControl(const ui::ControlDesign& design);
  HWND HandleOf(ui::Control control) const { return handles_[static_cast<std::size_t>(control)]; }
  ui::Control ControlOf(HWND hwnd) const;
  ui::ControlRect RectOf(ui::Control control) const;
  void Place(ui::Control control, const ui::ControlRect& rect);
  void SetDisplayText(const AnsiText& text);
  void ShowDisplayText(std::wstring shown);
  std::vector<ui::Control> CurrentTabCycle() const;
  void MoveFocusAlongCycle(bool backwards);
  void PassFocusOn();

  WindowResources resources_;
  ui::InstallerEvents* events_ = nullptr;
  std::array<HWND, 13> handles_{};
  Label label1_, label2_;
  Panel panel_;
  Canvas canvas_;
  SelfDrawnControl hyperlink_;
  Button accept_, reject_, browse_;
  EditBox display_, path_;
  PiecewiseText displayText_;
  // The display text as set, kept while the box shows a copy with long
  // lines broken: the logic reads back what it set.
  std::optional<AnsiText> storedDisplayText_;
  ProgressBar progress_;
  WindowIcons icons_;
  GdiObjectHandle controlFont_;
  GdiObjectHandle whiteBrush_;
  HFONT windowFont_ = nullptr;
  HCURSOR hand_ = nullptr;
  HWND lastFocus_ = nullptr;
  bool destroyed_ = false;
  // When paints were last let through: a look at the queue is a trip to
  // the window system, too dear to make after every small file.
  DWORD lastPaintPump_ = 0;
  bool paintPumped_ = false;
  // Values the window keeps for the logic.
  std::array<AnsiText, 13> tags_;
  AnsiText webAddress_;
  std::int32_t progressKept_ = 0;
  ui::ControlRect extractorRect_;  // the ZIP component has no window
  bool extractorDisabled_ = false;
};

}  // namespace sfx::ui::win32
