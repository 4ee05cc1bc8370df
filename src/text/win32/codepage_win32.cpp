/*
 * Converts text between code page 936, UTF-8 and UTF-16 with two helpers around the Windows
 * conversion calls, ToWide and FromWide. Conversions between the two byte encodings pass through
 * UTF-16, so they join both helpers. The functions returning an optional are strict and give
 * nothing for text that cannot be carried over whole. Cp936ToUtf8Lossy tries the strict conversion
 * first and goes through the text in pieces when that fails.
 */
#include <windows.h>

#include "text/codepage.h"
#include "text/cp936_character.h"
#include "text/win32/wide_text.h"

namespace sfx::text {
namespace {

constexpr UINT kGbk = 936;

// Converts in two calls: the first, without a buffer, returns the length in UTF-16 units, the
// second fills a string of that size. With MB_ERR_INVALID_CHARS in `flags` an invalid byte makes
// the first call return 0, which clears `ok`.
std::wstring ToWide(UINT codePage, DWORD flags, std::string_view in, bool* ok) {
  *ok = true;
  // Windows treats a length of 0 as an error, so without this an empty text would be reported as a
  // failed conversion.
  if (in.empty()) return {};
  const int n = MultiByteToWideChar(codePage, flags, in.data(), static_cast<int>(in.size()), nullptr, 0);
  if (n <= 0) {
    *ok = false;
    return {};
  }
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(codePage, flags, in.data(), static_cast<int>(in.size()), out.data(), n);
  return out;
}

// Empty input returns before `lossy` is written, so a caller that passes it must set it
// beforehand.
std::string FromWide(UINT codePage, std::wstring_view in, bool* lossy) {
  if (in.empty()) return {};
  BOOL usedDefault = FALSE;
  // For CP_UTF8 Windows fails the call if it is given a used-default pointer or
  // WC_NO_BEST_FIT_CHARS, so both are left out and `lossy` comes out false.
  BOOL* used = codePage == CP_UTF8 ? nullptr : &usedDefault;
  // Without this flag Windows may put a similar-looking character in place of a missing one and
  // not report it, and `lossy` would miss the change.
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int n = WideCharToMultiByte(codePage, flags, in.data(), static_cast<int>(in.size()), nullptr, 0, nullptr, used);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(codePage, flags, in.data(), static_cast<int>(in.size()), out.data(), n, nullptr, used);
  if (lossy) *lossy = usedDefault != FALSE;
  return out;
}

}  // namespace

namespace win32 {

std::wstring Cp936ToWide(std::string_view cp936) {
  bool ok;
  return ToWide(kGbk, 0, cp936, &ok);
}

std::string WideToCp936(std::wstring_view wide) { return FromWide(kGbk, wide, nullptr); }

std::wstring Utf8ToWide(std::string_view utf8) {
  bool ok;
  return ToWide(CP_UTF8, 0, utf8, &ok);
}

std::string WideToUtf8(std::wstring_view wide) { return FromWide(CP_UTF8, wide, nullptr); }

}  // namespace win32

std::optional<std::string> Utf8ToCp936(std::string_view utf8, std::size_t* badOffset) {
  bool ok;
  const std::wstring wide = ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, &ok);
  bool lossy = false;
  std::string out = FromWide(kGbk, wide, &lossy);
  // Both tests are needed: invalid UTF-8 leaves `wide` empty, which FromWide converts without
  // loss, while a character code page 936 lacks shows only in `lossy`.
  if (!ok || lossy) {
    if (badOffset) *badOffset = 0;
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> Cp936ToUtf8(std::string_view cp936) {
  bool ok;
  const std::wstring wide = ToWide(kGbk, MB_ERR_INVALID_CHARS, cp936, &ok);
  if (!ok) return std::nullopt;
  return FromWide(CP_UTF8, wide, nullptr);
}

// Every byte that starts no code page 936 character becomes U+FFFD, as on
// the other platforms (the system's own replacement differs between
// versions). Runs of good characters are converted whole, so a text costs one
// call per stretch between bad bytes, not one per character.
std::string Cp936ToUtf8Lossy(std::string_view cp936) {
  if (auto whole = Cp936ToUtf8(cp936)) return *whole;
  std::string out;
  // Converts the half-open range [from, to), which holds no byte that failed the length test
  // below.
  const auto flush = [&](std::size_t from, std::size_t to) {
    if (from == to) return;
    if (auto run = Cp936ToUtf8(cp936.substr(from, to - from))) {
      out += *run;
      return;
    }
    // A pair shaped like a character but unassigned: character by character.
    for (std::size_t i = from; i < to;) {
      const std::size_t next = NextCharacter(cp936.substr(0, to), i);
      auto one = Cp936ToUtf8(cp936.substr(i, next - i));
      out += one ? *one : "\xEF\xBF\xBD";
      i = next;
    }
  };
  std::size_t run = 0;
  for (std::size_t i = 0; i < cp936.size();) {
    if (const std::size_t length = Cp936CharacterLength(cp936, i)) {
      i += length;
      continue;
    }
    flush(run, i);
    out += "\xEF\xBF\xBD";
    // The next run starts after the bad byte. For "a", a bad byte, "b": flush(0, 1) adds "a",
    // U+FFFD follows, `run` becomes 2 and the last flush(2, 3) adds "b".
    run = ++i;
  }
  flush(run, cp936.size());
  return out;
}

}  // namespace sfx::text
