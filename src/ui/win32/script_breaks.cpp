#include "ui/win32/script_breaks.h"

#include <cstring>

#include "host/win32/system_library.h"

namespace sfx::ui::win32 {
namespace {

using ScriptBreakFn = HRESULT(WINAPI*)(const WCHAR*, int, const SCRIPT_ANALYSIS*, SCRIPT_LOGATTR*);

// The script library is not one of Windows' known DLLs: imported
// statically it would be searched for beside the installer first. It is
// loaded on the first long text and kept for the life of the process.
class ScriptLibrary {
 public:
  ScriptLibrary()
      : module_(host::win32::LoadSystemLibrary(L"usp10.dll")),
        scriptBreak_(host::win32::SystemFunction<ScriptBreakFn>(module_, "ScriptBreak")) {}
  ScriptBreakFn ScriptBreak() const { return scriptBreak_; }

 private:
  host::win32::LoadedModule module_;
  ScriptBreakFn scriptBreak_;
};

bool IsWhiteSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x3000; }

// Ideographs, kana, hangul, full-width forms and the characters past the
// basic plane (rarer ideographs among them): lines may wrap on either side
// of one, as they do in Chinese text without spaces.
bool IsWide(wchar_t c) {
  return (c >= 0x2E80 && c < 0xE000) || (c >= 0xF900 && c < 0xFB00) || (c >= 0xFE30 && c < 0xFE50) ||
         (c >= 0xFF00 && c < 0xFFF0);
}

bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

void FindPlainBreaks(const wchar_t* text, int count, SCRIPT_LOGATTR* attrs) {
  std::memset(attrs, 0, sizeof(SCRIPT_LOGATTR) * static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    const wchar_t c = text[i];
    attrs[i].fWhiteSpace = IsWhiteSpace(c);
    attrs[i].fCharStop = !IsLowSurrogate(c);
    attrs[i].fWordStop = attrs[i].fCharStop;
    if (i == 0 || !attrs[i].fCharStop || IsWhiteSpace(c)) continue;
    const wchar_t before = text[i - 1];
    attrs[i].fSoftBreak = IsWhiteSpace(before) || IsWide(before) || IsWide(c);
  }
}

void FindScriptBreaks(const wchar_t* text, int count, SCRIPT_LOGATTR* attrs) {
  if (count <= 0) return;
  static const ScriptLibrary library;
  if (const ScriptBreakFn scriptBreak = library.ScriptBreak()) {
    SCRIPT_ANALYSIS analysis{};
    analysis.eScript = SCRIPT_UNDEFINED;
    if (SUCCEEDED(scriptBreak(text, count, &analysis, attrs))) return;
  }
  FindPlainBreaks(text, count, attrs);
}

}  // namespace sfx::ui::win32
