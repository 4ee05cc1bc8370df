#pragma once
// Conversions between UTF-8 (what publishers write and terminals show) and
// code page 936 (what the installer reads). iconv on POSIX, the Windows
// conversion functions on Windows.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sfx::text {

// nullopt when a character cannot be held by code page 936 or the input is
// not valid UTF-8; `badOffset` then receives the byte offset in `utf8`.
std::optional<std::string> Utf8ToCp936(std::string_view utf8, std::size_t* badOffset = nullptr);

// nullopt when the bytes are not valid code page 936.
std::optional<std::string> Cp936ToUtf8(std::string_view cp936);

// For messages: invalid sequences become U+FFFD instead of failing.
std::string Cp936ToUtf8Lossy(std::string_view cp936);

}  // namespace sfx::text
