/*
 * Converts between UTF-8 and UTF-16 and words system errors in UTF-8. Both conversions call the
 * system twice, first for the length and then to fill a string of just that size.
 */
#include "win32/utf16.h"

#include <windows.h>

namespace sfx::packer::win32 {

std::wstring Utf16FromUtf8(std::string_view utf8) {
  // The system call treats a length of 0 as an error, so empty text is answered here.
  if (utf8.empty()) return {};
  // With no flags set, malformed bytes do not make the call fail. The length is passed, so no
  // closing NUL is counted.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// The reverse way: one UTF-16 unit can take up to three bytes, so the size must be asked for.
std::string Utf8FromUtf16(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string SystemMessage(unsigned long code) {
  wchar_t* text = nullptr;
  // English whatever the system's language: the packer's own messages are.
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                 reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message;
  if (n > 0 && text != nullptr) message = Utf8FromUtf16(std::wstring_view(text, n));
  // The system allocated this buffer, and the caller must free it with LocalFree.
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' ||
                              message.back() == '.'))
    message.pop_back();
  if (message.empty()) message = "system error " + std::to_string(code);
  return message;
}

}  // namespace sfx::packer::win32
