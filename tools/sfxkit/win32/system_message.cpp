/*
 * Asks Windows for the text of an error code, converts it to UTF-8 and trims its end.
 */
#include "win32/system_message.h"

#include <windows.h>

#include "text/win32/wide_text.h"

namespace sfx::packer::win32 {

std::string SystemMessage(unsigned long code) {
  wchar_t* text = nullptr;
  // English whatever the system's language: the packer's own messages are.
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                 reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message;
  if (n > 0 && text != nullptr) message = text::win32::WideToUtf8(std::wstring_view(text, n));
  if (text != nullptr) LocalFree(text);
  // "Access is denied." with its line break becomes "Access is denied", ready to stand inside a
  // longer message.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' ||
                              message.back() == '.'))
    message.pop_back();
  // An unknown code, or one without English text here, still yields something, such as "system
  // error 5".
  if (message.empty()) message = "system error " + std::to_string(code);
  return message;
}

}  // namespace sfx::packer::win32
