// Drives the real installer's windows from outside, as a user would, for
// the end-to-end tests (it runs as its own process in the same Wine
// desktop). Titles and texts are UTF-8 on the command line and on output.
// Every command that waits for something takes a limit in milliseconds and
// polls the condition; nothing waits a fixed time and hopes.
//   e2e_driver wait TITLE MS         exit 0 once a top-level window TITLE exists
//   e2e_driver absent TITLE MS       exit 0 if no window TITLE appears within MS
//   e2e_driver gone TITLE MS         exit 0 once window TITLE no longer exists
//   e2e_driver wait-shown TITLE MS   exit 0 once a window TITLE is visible (a
//                                    window is found by its title while still
//                                    hidden, as the installer's is while it
//                                    fills its page)
//   e2e_driver text TITLE            print the message box's text
//   e2e_driver press TITLE ID        press the button ID (1 is OK) of window TITLE
//   e2e_driver layout TITLE          print the window and its controls in z-order
//   e2e_driver focus TITLE           print the design name of the focused control
//   e2e_driver expect-focus TITLE NAME MS   exit 0 once NAME has the focus
//   e2e_driver keys TITLE KEY...     type keys into the window: tab, shift+tab,
//                                    enter, esc, space, f1, alt+f4, or chars:TEXT
//   e2e_driver click TITLE NAME      click the middle of control NAME
//   e2e_driver click-close TITLE     click the title bar's close button
//   e2e_driver get TITLE NAME        print the text of control NAME
//   e2e_driver rows TITLE NAME       for edit box NAME: print "first=F rows=R"
//                                    (the first row shown, the rows it has),
//                                    then the text of its first row
//   e2e_driver caption-icon TITLE    print the colour in the middle of the
//                                    title bar's icon
//   e2e_driver pixels TITLE NAME X,Y...  print the colours (RRGGBB) at client points
//   e2e_driver set TITLE NAME TEXT   put TEXT into control NAME (as a folder
//                                    chosen with Browse would be)
//   e2e_driver enabled TITLE NAME    print 1 if control NAME is enabled, else 0
//   e2e_driver watch-progress TITLE MS   until window TITLE goes (at most MS),
//                                    read the progress bar's position again and
//                                    again with a bounded send; print the distinct
//                                    positions in order, then "unanswered=N"
//   e2e_driver close-during TITLE TEXT MS [LATER]   once the status log holds
//                                    TEXT, or the window is too busy to answer,
//                                    ask it to close as its close button would;
//                                    with LATER, print when the request came
//                                    (see "in time" below)
//   e2e_driver wait-progress TITLE N MS   exit 0 once the progress bar reaches N
//   e2e_driver click-during TITLE NAME TEXT MS   once the status log holds
//                                    TEXT, or the window is too busy to
//                                    answer, click control NAME with the mouse
//   e2e_driver click-at-progress TITLE NAME N MS [LATER]   once the progress
//                                    bar reaches N (the extraction runs), click
//                                    control NAME with the mouse; with LATER,
//                                    print when the click came
//   e2e_driver click-in-wait TITLE NAME TEXT LATER MS   with the pointer on
//                                    control NAME, click it the moment the
//                                    status log holds TEXT; print when the
//                                    click came:
//                                      "in time": the log as the click found it
//                                        did not hold LATER yet
//                                      "late": it did: the run had gone on
//                                      "unknown": the installer ended before it
//                                        could say
//   e2e_driver double-click TITLE NAME   double-click the middle of control NAME
//   e2e_driver drag TITLE FROM TO    press the mouse on control FROM (or a
//                                    point X,Y of the window's client area)
//                                    and release it on control TO
//   e2e_driver browse TITLE FOLDER MS   press Browse, wait for the folder
//                                    dialog, select FOLDER in it and press OK
//                                    ("-": press Cancel); print the dialog's
//                                    caption
//   e2e_driver shown-class CLASS     print how many visible top-level windows
//                                    of CLASS exist
//   e2e_driver load DLL              exit 0 if DLL (a full path) loads into the
//                                    driver (a planted DLL's own check)
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstdlib>
#include <cstdarg>
#include <cwchar>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "driver_helpers.h"

namespace {

using sfx::e2e::ClassOf;
using sfx::e2e::PrintUtf8;
using sfx::e2e::WaitUntil;

// The controls in z-order, as the design stacks them: the window's own
// children, then the folder panel's.
const wchar_t* const kWindowChildren[] = {L"超级链接框1", L"图片框选择目录", L"画板版权图片",
                                          L"按钮拒绝",   L"按钮接受",       L"编辑框显示内容"};
const wchar_t* const kPanelChildren[] = {L"进度条1", L"标签2", L"按钮浏览", L"编辑框路径", L"标签1"};

std::wstring Format(const wchar_t* format, ...) {
  wchar_t buffer[1024];
  va_list args;
  va_start(args, format);
  std::vswprintf(buffer, 1024, format, args);
  va_end(args);
  return buffer;
}

HWND WaitFor(const wchar_t* title, DWORD ms) {
  HWND found = nullptr;
  WaitUntil(ms, 50, [&] { return (found = FindWindowW(nullptr, title)) != nullptr; });
  return found;
}

// Waits until the process of `window` waits for input with none pending:
// its window is up and its start-up done. A window gets its title before it
// is shown and its focus set, and a click that comes first can go astray.
void WaitUntilIdle(HWND window, DWORD ms) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
  if (process == nullptr) return;
  WaitForInputIdle(process, ms);
  CloseHandle(process);
}

std::wstring TextOf(HWND hwnd) {
  // WM_GETTEXT reaches into the other process; GetWindowText would not.
  std::wstring text(65536, L'\0');
  const LRESULT n = SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

std::vector<HWND> ChildrenInZOrder(HWND parent) {
  std::vector<HWND> children;
  for (HWND h = GetWindow(parent, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) children.push_back(h);
  return children;
}

// The control of a design name, found by its place in the z-order.
HWND ControlNamed(HWND window, const std::wstring& name) {
  if (name == L"窗口") return window;
  const auto top = ChildrenInZOrder(window);
  for (std::size_t i = 0; i < top.size() && i < std::size(kWindowChildren); ++i) {
    if (name == kWindowChildren[i]) return top[i];
  }
  if (top.size() < 2) return nullptr;
  const auto panel = ChildrenInZOrder(top[1]);
  for (std::size_t i = 0; i < panel.size() && i < std::size(kPanelChildren); ++i) {
    if (name == kPanelChildren[i]) return panel[i];
  }
  return nullptr;
}

std::wstring NameOf(HWND window, HWND control) {
  if (control == nullptr) return L"(none)";
  if (control == window) return L"窗口";
  for (const wchar_t* name : kWindowChildren) {
    if (ControlNamed(window, name) == control) return name;
  }
  for (const wchar_t* name : kPanelChildren) {
    if (ControlNamed(window, name) == control) return name;
  }
  return L"(other " + ClassOf(control) + L")";
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

std::wstring Escaped(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    if (c == L'\r') out += L"\\r";
    else if (c == L'\n') out += L"\\n";
    else out += c;
  }
  return out;
}

std::wstring Describe(const std::wstring& name, HWND hwnd, bool topLevel) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  if (!topLevel) MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  const auto style = static_cast<unsigned>(GetWindowLongW(hwnd, GWL_STYLE));
  const auto exStyle = static_cast<unsigned>(GetWindowLongW(hwnd, GWL_EXSTYLE));
  return Format(L"%ls class=%ls at=%ld,%ld size=%ldx%ld style=%08X exstyle=%08X visible=%d text=\"%ls\"",
                name.c_str(), ClassOf(hwnd).c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top, style,
                exStyle, IsWindowVisible(hwnd) ? 1 : 0, topLevel ? L"" : Escaped(TextOf(hwnd)).c_str());
}

int Layout(HWND window) {
  PrintUtf8(Describe(L"窗口", window, true) + L" caption=\"" + TextOf(window) + L"\"");
  PrintUtf8(Format(L"screen=%dx%d", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  const auto top = ChildrenInZOrder(window);
  for (std::size_t i = 0; i < top.size(); ++i) {
    const std::wstring name = i < std::size(kWindowChildren) ? kWindowChildren[i] : L"(extra)";
    PrintUtf8(Describe(name, top[i], false));
    if (i == 1) {
      const auto panel = ChildrenInZOrder(top[i]);
      for (std::size_t j = 0; j < panel.size(); ++j) {
        const std::wstring child = j < std::size(kPanelChildren) ? kPanelChildren[j] : L"(extra)";
        PrintUtf8(L"  " + Describe(child, panel[j], false));
      }
    }
  }
  return 0;
}

void Bring(HWND window) {
  SetForegroundWindow(window);
  WaitUntil(2000, 50, [&] { return GetForegroundWindow() == window; });
}

void SendKey(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof in);
}

void SendChord(std::initializer_list<WORD> keys) {
  for (WORD k : keys) SendKey(k, false);
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) SendKey(*it, true);
}

void SendChar(wchar_t c) {
  INPUT in[2]{};
  for (int i = 0; i < 2; ++i) {
    in[i].type = INPUT_KEYBOARD;
    in[i].ki.wScan = c;
    in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
  }
  SendInput(2, in, sizeof in[0]);
}

int Keys(HWND window, int count, wchar_t** keys) {
  WaitUntilIdle(window, 15000);
  Bring(window);
  for (int i = 0; i < count; ++i) {
    const std::wstring key = keys[i];
    if (key == L"tab") SendChord({VK_TAB});
    else if (key == L"shift+tab") SendChord({VK_SHIFT, VK_TAB});
    else if (key == L"enter") SendChord({VK_RETURN});
    else if (key == L"esc") SendChord({VK_ESCAPE});
    else if (key == L"space") SendChord({VK_SPACE});
    else if (key == L"f1") SendChord({VK_F1});
    else if (key == L"alt+f4") SendChord({VK_MENU, VK_F4});
    else if (key.rfind(L"chars:", 0) == 0) {
      for (wchar_t c : key.substr(6)) SendChar(c);
    } else {
      return 2;
    }
  }
  return 0;
}

int Click(HWND window, HWND control);

// A mouse event at an absolute screen point.
INPUT MouseAt(POINT screen, DWORD flags) {
  const int cx = GetSystemMetrics(SM_CXSCREEN) - 1, cy = GetSystemMetrics(SM_CYSCREEN) - 1;
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = screen.x * 65535 / cx;
  in.mi.dy = screen.y * 65535 / cy;
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
  return in;
}

// Moves the pointer and waits until the system has it there: on a loaded
// machine the move can take seconds.
bool MoveTo(POINT screen) {
  INPUT move = MouseAt(screen, 0);
  SendInput(1, &move, sizeof move);
  const bool there = WaitUntil(15000, 20, [&] {
    POINT at{};
    GetCursorPos(&at);
    return at.x == screen.x && at.y == screen.y;
  });
  if (!there) PrintUtf8(Format(L"the pointer never reached %ld,%ld", screen.x, screen.y));
  return there;
}

// A press or release that carries its own point: under Wine the pointer can
// still be moved by a late echo of an earlier position between a move and
// a press, which would send the press elsewhere.
void Button(POINT screen, bool down) {
  INPUT in = MouseAt(screen, down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
  SendInput(1, &in, sizeof in);
}

bool ClickAt(POINT screen) {
  if (!MoveTo(screen)) return false;
  INPUT click[2] = {MouseAt(screen, MOUSEEVENTF_LEFTDOWN), MouseAt(screen, MOUSEEVENTF_LEFTUP)};
  SendInput(2, click, sizeof click[0]);
  return true;
}

POINT MiddleOf(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A point of the window: a control's middle, or "X,Y" in its client area.
bool PointOf(HWND window, const std::wstring& where, POINT& at) {
  if (const auto comma = where.find(L','); comma != std::wstring::npos && where[0] >= L'0' && where[0] <= L'9') {
    at = {std::wcstol(where.c_str(), nullptr, 10), std::wcstol(where.c_str() + comma + 1, nullptr, 10)};
    return ClientToScreen(window, &at) != FALSE;
  }
  HWND control = ControlNamed(window, where);
  if (control == nullptr) return false;
  at = MiddleOf(control);
  return true;
}

int DoubleClick(HWND window, HWND control) {
  if (control == nullptr) return 1;
  WaitUntilIdle(window, 15000);
  Bring(window);
  const POINT middle = MiddleOf(control);
  if (!WaitUntil(15000, 50, [&] { return WindowFromPoint(middle) == control; })) return 1;
  return ClickAt(middle) && ClickAt(middle) ? 0 : 1;
}

int Drag(HWND window, const std::wstring& from, const std::wstring& to) {
  POINT start{}, end{};
  WaitUntilIdle(window, 15000);
  if (!PointOf(window, from, start) || !PointOf(window, to, end)) return 1;
  Bring(window);
  if (!MoveTo(start)) return 1;
  Button(start, true);
  const bool moved = MoveTo(end);
  Button(end, false);
  return moved ? 0 : 1;
}

// Waits until the status log holds TEXT or the window is too busy to say
// (it leaves a read unanswered for five seconds, when the system would call
// it not responding; a shorter limit would take a loaded machine's delay
// for a busy installer); `busy` tells which.
bool LogHoldsOrBusy(HWND window, const std::wstring& text, DWORD ms, bool* busy = nullptr) {
  HWND log = ControlNamed(window, L"编辑框显示内容");
  if (log == nullptr) return false;
  return WaitUntil(ms, 50, [&] {
    std::wstring buffer(65536, L'\0');
    DWORD_PTR n = 0;
    if (SendMessageTimeoutW(log, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                            SMTO_ABORTIFHUNG, 5000, &n) == 0) {
      if (busy) *busy = true;
      return true;
    }
    buffer.resize(n);
    return buffer.find(text) != std::wstring::npos;
  });
}

// The status log, read with a send that the installer answers the next
// time it looks at its queue; nothing when it ends first.
bool ReadLog(HWND log, DWORD ms, std::wstring& text) {
  text.assign(65536, L'\0');
  DWORD_PTR n = 0;
  if (SendMessageTimeoutW(log, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, ms,
                          &n) == 0) {
    return false;
  }
  text.resize(n);
  return true;
}

// Says whether a click or a close request, just queued to the installer,
// came before its run reached the status line LATER. No clock can tell on
// a loaded machine: the queue can. The installer answers a message sent to
// it whenever it looks at its queue, before it takes the input or posted
// messages waiting there; and each wait of its run takes everything queued
// before it returns. So the log read with a send queued after the click is
// the log as the click finds it: read in a wait, the click is taken in the
// same wait; read while the extraction lets only paints through, the click
// is taken at the wait that follows the extraction's last status line.
// LATER names the first line the click must not find.
void TellWhenItCame(HWND window, const std::wstring& later) {
  HWND log = ControlNamed(window, L"编辑框显示内容");
  std::wstring text;
  if (log == nullptr || !ReadLog(log, 60000, text)) {
    PrintUtf8(L"unknown");
    return;
  }
  PrintUtf8(text.find(later) == std::wstring::npos ? L"in time" : L"late");
}

// Clicks CONTROL the moment the status log holds TEXT, from this one
// process with the pointer already there: a process started for the click
// could take seconds on a loaded machine. Then tells when the click came.
int ClickInWait(HWND window, HWND control, const std::wstring& text, const std::wstring& later, DWORD ms) {
  HWND log = ControlNamed(window, L"编辑框显示内容");
  if (control == nullptr || log == nullptr) return 1;
  WaitUntilIdle(window, 15000);
  Bring(window);
  const POINT middle = MiddleOf(control);
  if (!MoveTo(middle) || WindowFromPoint(middle) != control) {
    PrintUtf8(L"the pointer is not on the control");
    return 1;
  }
  std::wstring seen;
  if (!WaitUntil(ms, 5, [&] { return ReadLog(log, 5000, seen) && seen.find(text) != std::wstring::npos; })) return 1;
  INPUT click[2] = {MouseAt(middle, MOUSEEVENTF_LEFTDOWN), MouseAt(middle, MOUSEEVENTF_LEFTUP)};
  SendInput(2, click, sizeof click[0]);
  TellWhenItCame(window, later);
  return 0;
}

// A real mouse click on a window that may be too busy to take it now: the
// press waits in its input queue, as a user's would. A window that answers
// (waiting inside the run) gets an ordinary click.
int ClickDuring(HWND window, const std::wstring& name, const std::wstring& text, DWORD ms) {
  HWND control = ControlNamed(window, name);
  bool busy = false;
  if (control == nullptr || !LogHoldsOrBusy(window, text, ms, &busy)) return 1;
  if (!busy) return Click(window, control);
  Bring(window);
  return ClickAt(MiddleOf(control)) ? 0 : 1;
}

bool ProgressReaches(HWND window, DWORD_PTR want, DWORD ms, DWORD step) {
  HWND bar = ControlNamed(window, L"进度条1");
  return bar != nullptr && WaitUntil(ms, step, [&] {
           DWORD_PTR pos = 0;
           return SendMessageTimeoutW(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 1000, &pos) != 0 && pos >= want;
         });
}

// Clicks as soon as the bar shows the extraction under way, from this one
// process with the pointer already there: starting another would let a
// short extraction end first. With LATER, tells when the click came.
int ClickAtProgress(HWND window, const std::wstring& name, DWORD_PTR want, DWORD ms, const wchar_t* later) {
  HWND control = ControlNamed(window, name);
  if (control == nullptr) return 1;
  Bring(window);
  const POINT middle = MiddleOf(control);
  if (!MoveTo(middle) || !ProgressReaches(window, want, ms, 5)) return 1;
  INPUT click[2] = {MouseAt(middle, MOUSEEVENTF_LEFTDOWN), MouseAt(middle, MOUSEEVENTF_LEFTUP)};
  SendInput(2, click, sizeof click[0]);
  if (later != nullptr) TellWhenItCame(window, later);
  return 0;
}

struct DialogQuery {
  DWORD thread;
  HWND owner;
  HWND found = nullptr;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM param) {
  auto* q = reinterpret_cast<DialogQuery*>(param);
  if (window != q->owner && IsWindowVisible(window) && ClassOf(window) == L"#32770") {
    q->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK MatchTree(HWND child, LPARAM param) {
  if (ClassOf(child) != WC_TREEVIEWW) return TRUE;
  *reinterpret_cast<HWND*>(param) = child;
  return FALSE;
}

// Selects FOLDER in the folder dialog of another process as its own
// callback would: the path is written into that process for the message.
// The dialog fills its tree after it shows; the selection is sent again
// until it has left the tree's root.
bool SelectInDialog(HWND dialog, const std::wstring& folder, DWORD ms) {
  HWND tree = nullptr;
  EnumChildWindows(dialog, MatchTree, reinterpret_cast<LPARAM>(&tree));
  if (tree == nullptr) return false;
  DWORD pid = 0;
  GetWindowThreadProcessId(dialog, &pid);
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
  if (process == nullptr) return false;
  const SIZE_T bytes = (folder.size() + 1) * sizeof(wchar_t);
  void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  bool selected = false;
  if (remote != nullptr && WriteProcessMemory(process, remote, folder.c_str(), bytes, nullptr)) {
    selected = WaitUntil(ms, 200, [&] {
      DWORD_PTR result = 0;
      SendMessageTimeoutW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000,
                          &result);
      const LRESULT caret = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
      return caret != 0 && caret != SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    });
  }
  // The dialog keeps its own copy of what it selected; the memory may go.
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return selected;
}

// The system's folder dialog, opened by the installer's own Browse button
// and closed with its own OK or Cancel button.
int Browse(HWND window, const std::wstring& folder, DWORD ms) {
  if (Click(window, ControlNamed(window, L"按钮浏览")) != 0) return 1;
  DialogQuery query{GetWindowThreadProcessId(window, nullptr), window};
  if (!WaitUntil(ms, 50, [&] {
        query.found = nullptr;
        EnumThreadWindows(query.thread, MatchDialog, reinterpret_cast<LPARAM>(&query));
        return query.found != nullptr;
      })) {
    return 1;
  }
  HWND dialog = query.found;
  PrintUtf8(TextOf(dialog));
  // The dialog answers once it has filled its tree, which can take a while
  // on a loaded machine (it lists the drives' folders).
  HWND tree = nullptr;
  EnumChildWindows(dialog, MatchTree, reinterpret_cast<LPARAM>(&tree));
  if (tree == nullptr || !WaitUntil(ms, 50, [&] {
        DWORD_PTR count = 0;
        return SendMessageTimeoutW(tree, TVM_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 1000, &count) != 0 && count > 0;
      })) {
    PrintUtf8(L"the folder dialog never filled its tree");
    return 1;
  }
  if (folder != L"-" && !SelectInDialog(dialog, folder, ms)) {
    PrintUtf8(L"the folder dialog did not select " + folder);
    return 1;
  }
  HWND button = GetDlgItem(dialog, folder == L"-" ? IDCANCEL : IDOK);
  if (Click(dialog, button) != 0) {
    PrintUtf8(L"the folder dialog's button is out of reach: " + ClassOf(WindowFromPoint(MiddleOf(button))) + L" " +
              TextOf(WindowFromPoint(MiddleOf(button))));
    return 1;
  }
  return WaitUntil(ms, 50, [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }) ? 0 : 1;
}

int Click(HWND window, HWND control) {
  if (control == nullptr) return 1;
  WaitUntilIdle(window, 15000);
  Bring(window);
  // The control where it stays (a window being placed moves), and nothing
  // over it, before and after the pointer gets there.
  POINT middle = MiddleOf(control);
  const bool settled = WaitUntil(15000, 100, [&] {
    const POINT now = MiddleOf(control);
    const bool same = now.x == middle.x && now.y == middle.y;
    middle = now;
    return same && WindowFromPoint(middle) == control;
  });
  if (!settled || !MoveTo(middle) || WindowFromPoint(middle) != control) {
    const HWND above = WindowFromPoint(middle);
    PrintUtf8(L"something lies over the control: " + ClassOf(above) + L" \"" + TextOf(above) + L"\"");
    return 1;
  }
  return ClickAt(middle) ? 0 : 1;
}

int ClickClose(HWND window) {
  WaitUntilIdle(window, 15000);
  Bring(window);
  RECT r{};
  GetWindowRect(window, &r);
  // The close button is wherever the window says it is: scan the title bar.
  for (int y = r.top + 2; y < r.top + 40; y += 2) {
    for (int x = r.right - 2; x > r.right - 80; x -= 2) {
      const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y));
      if (hit == HTCLOSE) return ClickAt({x, y}) ? 0 : 1;
    }
  }
  return 1;
}

std::wstring Rgb(COLORREF c) {
  if (c == CLR_INVALID) return L"none";
  return Format(L"%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
}

// The small icon as the title bar shows it: the colour in the middle of the
// system-menu box. (Under Wine WM_GETICON answers only inside the window's
// own process, so the icon is read where the user sees it.)
int CaptionIcon(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  for (int y = r.top + 2; y < r.top + 40; ++y) {
    int first = -1, last = -1;
    for (int x = r.left; x < r.left + 60; ++x) {
      if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTSYSMENU) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    int bottom = y;
    while (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(first, bottom + 1)) == HTSYSMENU) ++bottom;
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, (first + last) / 2, (y + bottom) / 2);
    ReleaseDC(nullptr, screen);
    PrintUtf8(L"caption icon centre=" + Rgb(c));
    return 0;
  }
  PrintUtf8(L"caption icon: no system-menu box");
  return 1;
}

int Pixels(HWND control, int count, wchar_t** points) {
  if (control == nullptr) return 1;
  HDC screen = GetDC(nullptr);
  std::wstring line;
  for (int i = 0; i < count; ++i) {
    POINT p{};
    std::swscanf(points[i], L"%ld,%ld", &p.x, &p.y);
    ClientToScreen(control, &p);
    line += (i ? L" " : L"") + Rgb(GetPixel(screen, p.x, p.y));
  }
  ReleaseDC(nullptr, screen);
  PrintUtf8(line);
  return 0;
}

// A window busy extracting must still answer: every read is a send with a
// limit, and a read the window leaves unanswered for five seconds, when
// the system itself would call it not responding, is counted. (A shorter
// limit would race the installer for the processor on a loaded machine.)
int WatchProgress(HWND window, DWORD ms) {
  HWND bar = ControlNamed(window, L"进度条1");
  if (bar == nullptr) return 1;
  std::wstring positions;
  DWORD_PTR last = static_cast<DWORD_PTR>(-1);
  int unanswered = 0;
  // Often: a fast extraction moves the bar many times a second, and the
  // busy window answers between entries only.
  WaitUntil(ms, 5, [&] {
    if (!IsWindow(window)) return true;
    DWORD_PTR pos = 0;
    if (SendMessageTimeoutW(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 5000, &pos) == 0) {
      if (IsWindow(window)) ++unanswered;
      return false;
    }
    if (pos != last) positions += Format(L"%u ", static_cast<unsigned>(pos));
    last = pos;
    return false;
  });
  PrintUtf8(positions);
  PrintUtf8(Format(L"unanswered=%d", unanswered));
  return 0;
}

// A click on the close button of a window that is busy waits in its queue;
// posting the same command does the same without needing an answer first.
int CloseDuring(HWND window, const std::wstring& text, DWORD ms, const wchar_t* later) {
  if (!LogHoldsOrBusy(window, text, ms)) return 1;
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  if (later != nullptr) TellWhenItCame(window, later);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring command = argv[1];
  const wchar_t* title = argv[2];
  const auto number = [&](int i) { return argc > i ? static_cast<DWORD>(std::wcstoul(argv[i], nullptr, 10)) : 0; };
  if (command == L"load") return LoadLibraryW(argv[2]) != nullptr ? 0 : 1;
  if (command == L"wait") {
    HWND found = WaitFor(title, number(3));
    if (found == nullptr) return 1;
    WaitUntilIdle(found, number(3));
    return 0;
  }
  if (command == L"absent") return WaitFor(title, number(3)) ? 1 : 0;
  if (command == L"wait-shown") {
    return WaitUntil(number(3), 20, [&] {
             const HWND h = FindWindowW(nullptr, title);
             return h != nullptr && IsWindowVisible(h);
           })
               ? 0
               : 1;
  }
  if (command == L"gone") return WaitUntil(number(3), 50, [&] { return FindWindowW(nullptr, title) == nullptr; }) ? 0 : 1;
  if (command == L"shown-class") {
    int count = 0;
    for (HWND h = FindWindowExW(nullptr, nullptr, title, nullptr); h; h = FindWindowExW(nullptr, h, title, nullptr)) {
      if (IsWindowVisible(h)) ++count;
    }
    PrintUtf8(Format(L"%d", count));
    return 0;
  }
  HWND window = WaitFor(title, 10000);
  if (!window) return 1;
  if (command == L"text") {
    // The message box keeps its text in the static control 0xFFFF.
    wchar_t text[4096] = {};
    GetDlgItemTextW(window, 0xFFFF, text, 4096);
    PrintUtf8(text);
    return 0;
  }
  if (command == L"press" && argc > 3) {
    PostMessageW(window, WM_COMMAND, number(3), 0);
    return 0;
  }
  if (command == L"layout") return Layout(window);
  if (command == L"focus") {
    PrintUtf8(NameOf(window, FocusOf(window)));
    return 0;
  }
  if (command == L"expect-focus" && argc > 4) {
    const std::wstring want = argv[3];
    if (WaitUntil(number(4), 50, [&] { return NameOf(window, FocusOf(window)) == want; })) return 0;
    PrintUtf8(L"focus on " + NameOf(window, FocusOf(window)) + L", not " + want);
    return 1;
  }
  if (command == L"keys") return Keys(window, argc - 3, argv + 3);
  if (command == L"click" && argc > 3) return Click(window, ControlNamed(window, argv[3]));
  if (command == L"click-close") return ClickClose(window);
  if (command == L"get" && argc > 3) {
    HWND control = ControlNamed(window, argv[3]);
    if (control == nullptr) return 1;
    PrintUtf8(TextOf(control));
    return 0;
  }
  if (command == L"rows" && argc > 3) {
    HWND box = ControlNamed(window, argv[3]);
    if (box == nullptr) return 1;
    const LRESULT first = SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0);
    const LRESULT rows = SendMessageW(box, EM_GETLINECOUNT, 0, 0);
    const LRESULT second = SendMessageW(box, EM_LINEINDEX, 1, 0);
    std::wstring text = TextOf(box);
    if (second >= 0 && static_cast<std::size_t>(second) < text.size()) text.resize(static_cast<std::size_t>(second));
    PrintUtf8(Format(L"first=%ld rows=%ld", static_cast<long>(first), static_cast<long>(rows)));
    PrintUtf8(text);
    return 0;
  }
  if (command == L"set" && argc > 4) {
    HWND control = ControlNamed(window, argv[3]);
    if (control == nullptr) return 1;
    SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]));
    return 0;
  }
  if (command == L"enabled" && argc > 3) {
    HWND control = ControlNamed(window, argv[3]);
    if (control == nullptr) return 1;
    PrintUtf8(IsWindowEnabled(control) ? L"1" : L"0");
    return 0;
  }
  const auto optional = [&](int i) { return argc > i ? argv[i] : nullptr; };
  if (command == L"close-during" && argc > 4) return CloseDuring(window, argv[3], number(4), optional(5));
  if (command == L"click-during" && argc > 5) return ClickDuring(window, argv[3], argv[4], number(5));
  if (command == L"click-at-progress" && argc > 5)
    return ClickAtProgress(window, argv[3], number(4), number(5), optional(6));
  if (command == L"click-in-wait" && argc > 6)
    return ClickInWait(window, ControlNamed(window, argv[3]), argv[4], argv[5], number(6));
  if (command == L"double-click" && argc > 3) return DoubleClick(window, ControlNamed(window, argv[3]));
  if (command == L"drag" && argc > 4) return Drag(window, argv[3], argv[4]);
  if (command == L"browse" && argc > 4) return Browse(window, argv[3], number(4));
  if (command == L"wait-progress" && argc > 4) return ProgressReaches(window, number(3), number(4), 50) ? 0 : 1;
  if (command == L"watch-progress") return WatchProgress(window, number(3));
  if (command == L"caption-icon") return CaptionIcon(window);
  if (command == L"pixels" && argc > 4) return Pixels(ControlNamed(window, argv[3]), argc - 4, argv + 4);
  return 2;
}
