/*
 * Builds the installer's main window from the design table and lets callers read and change its
 * controls by control and property. Create registers the window classes, makes, nests and stacks
 * the controls, then hands over to the events object; from then on HandleMessage turns button
 * clicks into event calls and passes the focus on to a control. Property calls find their window
 * through handles_, filled during creation, and have no effect once the window is gone. Text is
 * CP936 on the caller's side and UTF-16 in the controls. Long display texts go through
 * displayText_, fed by a timer on this window.
 */
#include "ui/win32/win32_installer_window.h"

#include <commctrl.h>

#include "host/win32/out_of_memory.h"
#include "text/shown_text_limits.h"
#include "text/win32/wide_text.h"
#include "ui/control_properties.h"
#include "ui/long_lines.h"

namespace sfx::ui::win32 {
namespace {

using ui::Control;
using ui::PropertySlot;
using ui::Property;

inline constexpr wchar_t kWindowClass[] = L"SfxkitInstallerWindow";
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Adds the next piece of a long display text (PiecewiseText). Timer
// messages come only when no other message waits, so input goes first.
constexpr UINT_PTR kTextPieceTimer = 1;

// The design gives a size where RECT wants edges: left 10 and width 80 make right 90.
RECT DesignRect(const ui::ControlDesign& d) { return {d.left, d.top, d.left + d.width, d.top + d.height}; }

std::wstring Wide(std::string_view cp936) { return text::win32::Cp936ToWide(cp936); }
AnsiText Ansi(const std::wstring& wide) { return text::win32::WideToCp936(wide); }

}  // namespace

Win32InstallerWindow::Win32InstallerWindow(const WindowResources& resources)
    : resources_(resources),
      icons_(resources.instance, resources.defaultIcon),
      webAddress_(resources.webAddress ? resources.webAddress : "") {
  // ZIP压缩 never gets a window, so its rectangle is kept in extractorRect_, starting from the
  // design; RectOf and Place use that copy instead of asking the system.
  const ui::ControlDesign* zip = ui::DesignOf(Control::ZIP压缩);
  extractorRect_ = {zip->left, zip->top, zip->width, zip->height};
}

bool Win32InstallerWindow::Create(ui::InstallerEvents& events) {
  events_ = &events;
  HINSTANCE instance = resources_.instance;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  // Both classes must be registered before any window is made from them. The self-drawn class gets
  // no background brush, since its controls decline erasing and paint themselves.
  if (!RegisterBoundClass(instance, kWindowClass, GetSysColorBrush(COLOR_BTNFACE), nullptr, nullptr) ||
      !RegisterBoundClass(instance, kSelfDrawnClass, nullptr, nullptr, nullptr)) {
    return false;
  }
  hand_ = LoadCursorW(instance, resources_.handCursor);
  if (hand_ == nullptr) hand_ = LoadCursorW(nullptr, IDC_ARROW);
  // The control font: 12 pixels, the face left to the system.
  controlFont_.Reset(CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, L""));
  whiteBrush_.Reset(CreateSolidBrush(kWhite));

  // Centred on the primary screen by integer division; a screen smaller
  // than the window gives a negative edge.
  const int left = (GetSystemMetrics(SM_CXSCREEN) - ui::kWindowWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - ui::kWindowHeight) / 2;
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  if (!CreateBound(0, kWindowClass, L"", style, left, top, ui::kWindowWidth, ui::kWindowHeight, nullptr, instance)) {
    return false;
  }
  handles_[static_cast<std::size_t>(Control::窗口)] = Handle();
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  icons_.SetDefault(Handle());

  // From the end of the list to its start, all as children of the window.
  for (auto it = ui::kControlDesigns.rbegin(); it != ui::kControlDesigns.rend(); ++it) {
    if (!CreateControl(*it)) return false;
  }
  // Controls designed for the panel move into it only now that all of them exist, so the list need
  // not name the panel in any particular place.
  HWND panel = HandleOf(Control::图片框选择目录);
  for (const auto& d : ui::kControlDesigns) {
    if (d.parent != Control::图片框选择目录) continue;
    SetParent(HandleOf(d.control), panel);
    // The designed coordinates now count from the panel's corner.
    SetWindowPos(HandleOf(d.control), nullptr, d.left, d.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Siblings stacked in list order, the first on top.
  HWND above[2] = {HWND_TOP, HWND_TOP};  // per parent: window, panel
  for (const auto& d : ui::kControlDesigns) {
    HWND h = HandleOf(d.control);
    if (h == nullptr) continue;
    // SetWindowPos can only insert a window behind one of its siblings, so each parent has its own
    // last-placed handle. The first control of the window goes to HWND_TOP and the second behind
    // it, while the first control of the panel starts at HWND_TOP again.
    HWND& previous = above[d.parent == Control::图片框选择目录 ? 1 : 0];
    SetWindowPos(h, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = h;
  }
  for (const auto& d : ui::kControlDesigns) {
    // The controls are created without WS_VISIBLE and shown only after nesting and stacking are
    // done. SW_SHOWNA shows them without activating anything.
    if (d.shownAtStart && HandleOf(d.control)) ShowWindow(HandleOf(d.control), SW_SHOWNA);
  }

  // The handler fills the page while the window is still hidden; it may
  // end the process (a damaged package) before anything is seen.
  events_->OnInstallerWindowCreated();
  // The handler may have closed the window, so it is checked again before being shown. True is
  // returned even then: it tells only that creation succeeded.
  if (Exists()) ShowWindow(Handle(), SW_SHOW);
  return true;
}

bool Win32InstallerWindow::CreateControl(const ui::ControlDesign& d) {
  HINSTANCE instance = resources_.instance;
  HWND parent = Handle();
  const RECT place = DesignRect(d);
  const std::wstring text = Wide(d.text);
  constexpr DWORD kChild = WS_CHILD | WS_CLIPSIBLINGS;
  HWND h = nullptr;
  HFONT controlFont = static_cast<HFONT>(controlFont_.Get());
  switch (d.control) {
    case Control::超级链接框1:
      h = hyperlink_.Create(parent, instance, L"", kChild, place);
      break;
    case Control::ZIP压缩:
      return true;  // no visible part, no window
    case Control::进度条1:
      h = progress_.Create(parent, instance, place, ui::kProgressBarMax);
      break;
    case Control::标签1:
    case Control::标签2: {
      Label& label = d.control == Control::标签1 ? label1_ : label2_;
      // The label just keeps the font handle, so it can be set before the window exists. The
      // system's controls take theirs by message and need a window first.
      label.SetFont(controlFont);
      h = label.Create(parent, instance, text.c_str(), kChild, place);
      break;
    }
    case Control::按钮浏览:
    case Control::按钮拒绝:
    case Control::按钮接受: {
      Button& button = d.control == Control::按钮浏览 ? browse_ : d.control == Control::按钮拒绝 ? reject_ : accept_;
      h = button.Create(parent, instance, text.c_str(), place);
      SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont), FALSE);
      break;
    }
    case Control::编辑框路径:
      h = path_.Create(parent, instance, EditBox::kSingleLineStyle, place);
      SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont), FALSE);
      break;
    case Control::编辑框显示内容:
      h = display_.Create(parent, instance, EditBox::kMultiLineStyle, place);
      SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
      break;
    case Control::图片框选择目录:
      h = panel_.Create(parent, instance, L"", kChild | WS_CLIPCHILDREN, place);
      break;
    case Control::画板版权图片:
      // The callback captures this, which holds because canvas_ is a member of this window object.
      // events_ is looked up at each click, not when the callback is made.
      canvas_.OnReleased([this](int x, int y, int keys) {
        if (events_) events_->OnCoverClicked(x, y, keys);
      });
      h = canvas_.Create(parent, instance, L"", kChild, place);
      break;
    case Control::窗口:
      return true;
  }
  // HandleOf, ControlOf and the property calls depend on this slot. A null handle is stored too,
  // but the false returned with it makes Create fail.
  handles_[static_cast<std::size_t>(d.control)] = h;
  return h != nullptr;
}

// A handle that matches no slot from 1 up, null included, is answered with 窗口. Callers therefore
// get no separate sign for "not found" and must let that case fall through harmlessly.
Control Win32InstallerWindow::ControlOf(HWND hwnd) const {
  for (std::size_t i = 1; i < handles_.size(); ++i) {
    if (handles_[i] != nullptr && handles_[i] == hwnd) return static_cast<Control>(i);
  }
  return Control::窗口;
}

LRESULT Win32InstallerWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // An edit box that cannot grow its buffer says so rather than fail
      // on its own: a text it cannot hold ends the installer plainly.
      if (HIWORD(wParam) == EN_ERRSPACE) host::win32::EndForLackOfMemory();
      if (HIWORD(wParam) == BN_CLICKED && events_ != nullptr) {
        // BN_CLICKED is zero, the code menu commands carry as well; those have a null lParam,
        // which ControlOf turns into 窗口 and so into the default case. Clicks on buttons inside the
        // panel arrive here too, because Panel forwards them with lParam unchanged.
        switch (ControlOf(reinterpret_cast<HWND>(lParam))) {
          case Control::按钮接受: events_->OnAcceptClicked(); return 0;
          case Control::按钮拒绝: events_->OnRejectClicked(); return 0;
          case Control::按钮浏览: events_->OnBrowseClicked(); return 0;
          default: break;
        }
      }
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      // Both boxes are read-only, yet stay black on white.
      HWND box = reinterpret_cast<HWND>(lParam);
      if (box == display_.Handle() || box == path_.Handle()) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, kBlack);
        SetBkColor(dc, kWhite);
        // SetBkColor covers only the ground behind the characters; the returned brush fills the
        // rest of the box. The system uses it after this call returns, so it is a member and not
        // made here.
        return reinterpret_cast<LRESULT>(whiteBrush_.Get());
      }
      break;
    }
    case WM_SETCURSOR: {
      // The default handling of a child offers this message to its parent first, so one case here
      // serves the controls as well as the window. wParam names the window under the pointer, and
      // TRUE stops the child from setting a cursor of its own.
      const Control over = ControlOf(reinterpret_cast<HWND>(wParam));
      const ui::ControlDesign* d = ui::DesignOf(over);
      if (LOWORD(lParam) == HTCLIENT && d != nullptr && d->handPointer) {
        SetCursor(hand_);
        return TRUE;
      }
      break;
    }
    case WM_TIMER:
      if (wParam == kTextPieceTimer) {
        // AddNextPiece also returns true when it skips a turn because the mouse is captured, so
        // the timer keeps running until the last piece is really in.
        if (!displayText_.AddNextPiece(display_)) KillTimer(Handle(), kTextPieceTimer);
        return 0;
      }
      break;
    case WM_SETFONT:
      windowFont_ = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(windowFont_);
    case WM_ACTIVATE:
      // While the window is being deactivated the focus is still on the control, so this is the
      // moment to remember it for PassFocusOn.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(Handle(), focus)) lastFocus_ = focus;
      }
      break;  // activation gives the window the focus, which it passes on
    case WM_SETFOCUS:
      PassFocusOn();
      return 0;
    case WM_DESTROY:
      // From here on Exists is false, so later property calls return early instead of reaching for
      // windows that are being destroyed.
      destroyed_ = true;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(Handle(), message, wParam, lParam);
}

// Enabled and visibility change as pages switch, so the cycle is rebuilt from
// the live controls each time rather than kept.
std::vector<ui::Control> Win32InstallerWindow::CurrentTabCycle() const {
  std::vector<ui::TabCandidate> candidates;
  for (const auto& d : ui::kControlDesigns) {
    if (d.tabStop && HandleOf(d.control)) {
      // IsWindowVisible takes the parents into account, so controls inside a hidden panel are
      // offered as not visible even if they were never hidden themselves.
      candidates.push_back({d.control, IsWindowEnabled(HandleOf(d.control)) != FALSE,
                            IsWindowVisible(HandleOf(d.control)) != FALSE});
    }
  }
  return ui::TabCycle(candidates);
}

void Win32InstallerWindow::PassFocusOn() {
  // The remembered control may have been destroyed since, and its handle value may by now belong
  // to another window; hence both tests. IsChild accepts descendants at any depth, so controls
  // inside the panel count. Otherwise the first control of the cycle gets the focus.
  if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(Handle(), lastFocus_)) {
    SetFocus(lastFocus_);
    return;
  }
  const auto cycle = CurrentTabCycle();
  if (!cycle.empty()) SetFocus(HandleOf(cycle.front()));
}

void Win32InstallerWindow::MoveFocusAlongCycle(bool backwards) {
  const auto cycle = CurrentTabCycle();
  if (cycle.empty()) return;
  const Control focused = ControlOf(GetFocus());
  // The cycle's size stands for "focus is on none of these controls". Tab then enters at the first
  // entry and Shift+Tab at the last.
  std::size_t at = cycle.size();
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    if (cycle[i] == focused) at = i;
  }
  std::size_t next;
  if (at == cycle.size()) {
    next = backwards ? cycle.size() - 1 : 0;
  } else {
    // The size is added before subtracting because the index is unsigned and must not drop below
    // zero. With three entries, going back from 0 gives (0 + 3 - 1) % 3 = 2, and going forward
    // from 2 gives 3 % 3 = 0.
    next = backwards ? (at + cycle.size() - 1) % cycle.size() : (at + 1) % cycle.size();
  }
  SetFocus(HandleOf(cycle[next]));
}

bool Win32InstallerWindow::PreTranslateMessage(MSG& message) {
  if (message.message != WM_KEYDOWN || message.hwnd == nullptr) return false;
  // Keys are addressed to the focused control, so the top-level window above it is looked up and
  // asked. Key presses with Alt held usually come as WM_SYSKEYDOWN and are turned away by the test
  // above.
  BoundWindow* root = BoundWindow::FromHandle(GetAncestor(message.hwnd, GA_ROOT));
  return root != nullptr && root->PreTranslate(message);
}

bool Win32InstallerWindow::PreTranslate(MSG& message) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  switch (message.wParam) {
    case VK_TAB:
      if (ctrl || alt) return false;
      MoveFocusAlongCycle(shift);
      return true;
    case VK_RETURN:  // the window has no default button
    case VK_F1:
      return true;
    case VK_ESCAPE:
      // Escape takes the same way as the close button: HandleMessage has no case for WM_CLOSE, so
      // DefWindowProcW destroys the window and WM_DESTROY posts the quit message. The window can
      // be gone when this call returns.
      SendMessageW(Handle(), WM_CLOSE, 0, 0);
      return true;
    default:
      return false;
  }
}

ui::ControlRect Win32InstallerWindow::RectOf(Control control) const {
  if (control == Control::ZIP压缩) return extractorRect_;
  HWND h = HandleOf(control);
  RECT r{};
  if (h == nullptr || !GetWindowRect(h, &r)) return {};
  // Controls are measured from their parent's client corner, the main window from the screen's.
  // The RECT is mapped as two points: screen edges 310, 220, 390, 244 under a parent whose client
  // area starts at 300, 200 become 10, 20, 90, 44, returned as left 10, top 20, width 80, height
  // 24.
  if (control != Control::窗口) MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Win32InstallerWindow::Place(Control control, const ui::ControlRect& rect) {
  if (control == Control::ZIP压缩) {
    extractorRect_ = rect;
    return;
  }
  HWND h = HandleOf(control);
  if (h == nullptr) return;
  // A box that is moved or resized lays out its whole text again at once;
  // a long text is taken out first and comes back piece by piece.
  if (control == Control::编辑框显示内容 && displayText_.Whole()) {
    std::wstring shown = displayText_.TakeOut(display_);
    MoveWindow(h, rect.left, rect.top, rect.width, rect.height, TRUE);
    // This must not be SetDisplayText: the text taken out already has its long lines broken, and
    // storedDisplayText_ has to go on holding the text as the caller gave it.
    ShowDisplayText(std::move(shown));
    return;
  }
  MoveWindow(h, rect.left, rect.top, rect.width, rect.height, TRUE);
}

void Win32InstallerWindow::SetDisplayText(const AnsiText& text) {
  std::wstring shown = Wide(text);
  auto broken = ui::WithLongLinesBroken(std::wstring_view(shown), text::kMaxShownLineCharacters);
  // When long lines were broken, the caller's own text is kept so that reading the property gives
  // it back without the added breaks. The reset comes first so that a copy from an earlier text
  // cannot answer for this one.
  storedDisplayText_.reset();
  if (broken) {
    storedDisplayText_ = text;
    shown = std::move(*broken);
  }
  ShowDisplayText(std::move(shown));
}

void Win32InstallerWindow::ShowDisplayText(std::wstring shown) {
  if (displayText_.Set(display_, std::move(shown))) {
    // Setting a timer with the same id replaces the running one, so a new long text needs no
    // clean-up of the last. A text that fits whole stops any timer still left from a longer one.
    SetTimer(Handle(), kTextPieceTimer, USER_TIMER_MINIMUM, nullptr);
  } else {
    KillTimer(Handle(), kTextPieceTimer);
  }
}

ui::PropertyValue Win32InstallerWindow::GetProperty(Control control, Property property) {
  // Once the window is gone every property reads as empty text, numbers and truth values included.
  if (!Exists()) return AnsiText();
  HWND h = HandleOf(control);
  switch (ui::SlotOf(control, property)) {
    case PropertySlot::kLeft: return RectOf(control).left;
    case PropertySlot::kTop: return RectOf(control).top;
    case PropertySlot::kWidth: return RectOf(control).width;
    case PropertySlot::kHeight: return RectOf(control).height;
    case PropertySlot::kTag: return tags_[static_cast<std::size_t>(control)];
    case PropertySlot::kVisible: return h != nullptr && IsWindowVisible(h) != FALSE;
    case PropertySlot::kDisabled:
      if (control == Control::ZIP压缩) return extractorDisabled_;
      return h != nullptr && IsWindowEnabled(h) == FALSE;
    case PropertySlot::kText:
      // The sources are tried in order: the caller's text if its lines were broken, then the whole
      // long text, of which the box may hold only the first pieces, and last the box itself.
      if (control == Control::编辑框显示内容 && storedDisplayText_) return *storedDisplayText_;
      if (control == Control::编辑框显示内容 && displayText_.Whole()) return Ansi(*displayText_.Whole());
      return Ansi(WindowText(h));
    case PropertySlot::kWebAddress: return webAddress_;
    case PropertySlot::kProgress: return progressKept_;
    case PropertySlot::kPicture:
    case PropertySlot::kIcon:
    case PropertySlot::kNone: break;
  }
  return AnsiText();
}

void Win32InstallerWindow::SetProperty(Control control, Property property, const ui::PropertyValue& value) {
  if (!Exists()) return;
  HWND h = HandleOf(control);
  const PropertySlot slot = ui::SlotOf(control, property);
  switch (slot) {
    case PropertySlot::kLeft:
    case PropertySlot::kTop:
    case PropertySlot::kWidth:
    case PropertySlot::kHeight: {
      // One value is replaced in the rectangle as it stands now. With left 10, top 20, width 80
      // and height 24, setting left to 50 moves the control and keeps its width; the right edge
      // goes from 90 to 130.
      ui::ControlRect r = RectOf(control);
      const std::int32_t v = ui::ClampGeometry(property, ui::AsNumber(value));
      (slot == PropertySlot::kLeft  ? r.left
       : slot == PropertySlot::kTop ? r.top
       : slot == PropertySlot::kWidth ? r.width
                                      : r.height) = v;
      Place(control, r);
      return;
    }
    case PropertySlot::kTag:
      tags_[static_cast<std::size_t>(control)] = ui::AsText(value);
      return;
    case PropertySlot::kVisible:
      if (h) ShowWindow(h, ui::AsTruth(value) ? SW_SHOW : SW_HIDE);
      return;
    case PropertySlot::kDisabled:
      // With no window to enable or disable, the flag itself is the state that GetProperty reads
      // back for ZIP压缩.
      if (control == Control::ZIP压缩) extractorDisabled_ = ui::AsTruth(value);
      if (h) EnableWindow(h, ui::AsTruth(value) ? FALSE : TRUE);
      return;
    case PropertySlot::kText:
      // The edit boxes draw their own text (a long page text piece by
      // piece); the caption and buttons are the system's window text.
      if (control == Control::编辑框显示内容)
        SetDisplayText(ui::AsText(value));
      else if (control == Control::编辑框路径)
        path_.SetText(Wide(ui::AsText(value)));
      else
        SetWindowTextW(h, Wide(ui::AsText(value)).c_str());
      return;
    case PropertySlot::kIcon:
      icons_.SetFromBytes(h, ui::AsBytes(value));
      return;
    case PropertySlot::kPicture:
      canvas_.SetPicture(ui::AsBytes(value));
      return;
    case PropertySlot::kWebAddress:
      webAddress_ = ui::AsText(value);
      return;
    case PropertySlot::kProgress:
      // The kept value and the bar's position are separate: reading the property returns the kept
      // one, never what the bar shows.
      progressKept_ = ui::KeptProgress(ui::AsNumber(value));
      progress_.SetPosition(ui::ShownProgress(progressKept_));
      return;
    case PropertySlot::kNone:
      return;
  }
}

void Win32InstallerWindow::MoveControl(Control control, std::optional<std::int32_t> left,
                                       std::optional<std::int32_t> top, std::optional<std::int32_t> width,
                                       std::optional<std::int32_t> height) {
  if (!Exists()) return;
  const ui::ControlRect current = RectOf(control);
  const ui::ControlRect moved = ui::MovedRect(current, left, top, width, height);
  // All the changes go into a single Place, and none is made when nothing moved, because each one
  // on the display box makes it lay out its text again.
  if (moved != current) Place(control, moved);
}

// Covers the time before creation, when the handle is null, as well as the time from WM_DESTROY
// on, when the handle may still be set.
bool Win32InstallerWindow::Exists() { return !destroyed_ && Handle() != nullptr && IsWindow(Handle()); }

std::uint32_t Win32InstallerWindow::OwnerProcessId() {
  DWORD pid = 0;
  GetWindowThreadProcessId(Handle(), &pid);
  return pid;
}

void Win32InstallerWindow::HandlePendingPaints() {
  // Only paints: a click or a key waits for the next wait of the run.
  // Messages sent by other threads or processes are answered by the peek
  // itself, so the window keeps responding.
  // A few dozen times a second is as often as a bar can be seen to move
  // and far more often than the system asks whether the window responds.
  constexpr DWORD kPaintInterval = 15;
  const DWORD now = GetTickCount();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFFA to 4 is 10,
  // still under 15, so the call returns. paintPumped_ lets the first call through, when there is
  // no earlier time to compare with.
  if (paintPumped_ && now - lastPaintPump_ < kPaintInterval) return;
  paintPumped_ = true;
  lastPaintPump_ = now;
  // The null window takes in every window of this thread. The loop ends only because paint
  // handlers validate their area, as BeginPaint does; a window left invalid would bring WM_PAINT
  // back without end.
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace sfx::ui::win32
