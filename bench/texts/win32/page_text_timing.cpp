// Where the time goes when the installer puts a long text on its page: the
// real installer window, a code page 936 text from a file put into its
// display box as the start-up handler does, each step timed, then the
// window shown and painted once.
// Then the messages are handled as the installer's loop would until the
// whole text is in the box (a long one goes in piece by piece).
//   page_text_timing FILE    (prints the times in milliseconds)
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "text/win32/wide_text.h"
#include "ui/win32/win32_installer_window.h"

namespace {

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

class TimedPage final : public sfx::ui::InstallerEvents {
 public:
  TimedPage(sfx::ui::win32::Win32InstallerWindow& window, const char* file) : window_(window), file_(file) {}
  void OnInstallerWindowCreated() override {
    double t = Now();
    std::ifstream in(file_, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    read = Now() - t;
    t = Now();
    const std::wstring wide = sfx::text::win32::Cp936ToWide(text);
    convert = Now() - t;
    t = Now();
    window_.SetProperty(sfx::ui::Control::编辑框显示内容, sfx::ui::Property::kText, sfx::AnsiText(text));
    set = Now() - t;
    chars = wide.size();
  }
  void OnAcceptClicked() override {}
  void OnRejectClicked() override {}
  void OnBrowseClicked() override {}
  void OnCoverClicked(std::int32_t, std::int32_t, std::int32_t) override {}

  double read = 0, convert = 0, set = 0;
  std::size_t chars = 0;

 private:
  sfx::ui::win32::Win32InstallerWindow& window_;
  const char* file_;
};

BOOL CALLBACK FindDisplayBox(HWND h, LPARAM found) {
  if ((GetWindowLongW(h, GWL_STYLE) & ES_MULTILINE) == 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = h;
  return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 2) return 2;
  sfx::ui::win32::Win32InstallerWindow window({instance, nullptr, nullptr, ""});
  TimedPage page(window, __argv[1]);
  const double start = Now();
  if (!window.Create(page)) return 1;
  const double shown = Now();
  UpdateWindow(window.WindowHandle());
  const double painted = Now();
  std::printf("chars %zu read %.0f convert %.0f set %.0f create+show %.0f paint %.0f ms\n", page.chars, page.read,
              page.convert, page.set, shown - start - page.read - page.convert - page.set, painted - shown);
  HWND box = nullptr;
  EnumChildWindows(window.WindowHandle(), FindDisplayBox, reinterpret_cast<LPARAM>(&box));
  double t = Now();
  MSG message;
  while (static_cast<std::size_t>(GetWindowTextLengthW(box)) < page.chars && GetMessageW(&message, nullptr, 0, 0) > 0)
    DispatchMessageW(&message);
  std::printf("whole text in %.0f ms after showing\n", Now() - t);
  // The install page's move of the display box, as Accept does it.
  t = Now();
  window.MoveControl(sfx::ui::Control::编辑框显示内容, std::nullopt, std::nullopt, std::nullopt, 216);
  std::printf("resize %.0f ms\n", Now() - t);
  return 0;
}
