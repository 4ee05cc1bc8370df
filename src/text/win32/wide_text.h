#pragma once
// Code page 936 <-> UTF-16 at the Windows boundary. The installer's texts
// are code page 936 whatever the system's ANSI code page, so every call goes
// through the W functions with an explicit conversion.
#include <string>
#include <string_view>

namespace sfx::text::win32 {

std::wstring Cp936ToWide(std::string_view cp936);
// Characters that code page 936 cannot hold become '?'.
std::string WideToCp936(std::wstring_view wide);

// UTF-8 <-> UTF-16, for paths and arguments that are Unicode throughout (the
// packer's); a byte that starts no UTF-8 character becomes U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

}  // namespace sfx::text::win32
