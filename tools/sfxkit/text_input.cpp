#include "text_input.h"

#include <cstdio>

#include "text/codepage.h"

namespace sfx::packer {
namespace {

// The UTF-8 sequence starting at `at`, and its code point (or -1 when the
// bytes are not UTF-8).
std::pair<std::string, long> CharacterAt(std::string_view s, std::size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  const std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (len == 0 || at + len > s.size()) return {std::string(1, s[at]), -1};
  long cp = len == 1 ? lead : lead & (0x7F >> len);
  for (std::size_t i = 1; i < len; ++i) {
    const auto c = static_cast<unsigned char>(s[at + i]);
    if ((c & 0xC0) != 0x80) return {std::string(1, s[at]), -1};
    cp = (cp << 6) | (c & 0x3F);
  }
  return {std::string(s.substr(at, len)), cp};
}

}  // namespace

std::optional<AnsiText> TextFromUtf8(const std::string& where, std::string_view utf8, bool multiline,
                                     std::string* error) {
  std::string input;
  if (multiline) {
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    input.reserve(utf8.size() + utf8.size() / 32);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r')) input.push_back('\r');
      input.push_back(utf8[i]);
    }
  } else {
    input.assign(utf8);
  }
  std::size_t bad = 0;
  if (auto out = text::Utf8ToCp936(input, &bad)) return out;
  bad = std::min(bad, input.size() ? input.size() - 1 : 0);
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < bad; ++i)
    if (input[i] == '\n') ++line, lineStart = i + 1;
  const auto [character, codePoint] = input.empty() ? std::pair<std::string, long>{"", -1} : CharacterAt(input, bad);
  char detail[96];
  if (codePoint < 0)
    std::snprintf(detail, sizeof detail, "byte 0x%02X is not UTF-8", input.empty() ? 0 : static_cast<unsigned char>(input[bad]));
  else
    std::snprintf(detail, sizeof detail, "character '%s' (U+%04lX) has no code page 936 form", character.c_str(), codePoint);
  const std::size_t column = bad - lineStart + 1;
  *error = where + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + detail;
  return std::nullopt;
}

}  // namespace sfx::packer
