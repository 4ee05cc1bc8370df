#pragma once
// Code page 936 <-> UTF-16 at the Windows boundary. The installer's texts
// are code page 936 whatever the system's ANSI code page, so every call goes
// through the W functions with an explicit conversion.
#include <string>
#include <string_view>

namespace sfx::text {

std::wstring Cp936ToWide(std::string_view cp936);
// Characters that code page 936 cannot hold become '?'.
std::string WideToCp936(std::wstring_view wide);

}  // namespace sfx::text
