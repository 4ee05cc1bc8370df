#pragma once
// UTF-8, the packer's text inside, and UTF-16, what Windows takes and gives.
#include <string>
#include <string_view>

namespace sfx::packer::win32 {

std::wstring Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::wstring_view utf16);

// The system's text for an error code, in UTF-8, without the line break.
std::string SystemMessage(unsigned long code);

}  // namespace sfx::packer::win32
