#include "text_input.h"

#include <cstdio>

#include "text/codepage.h"
#include "text/cp936_character.h"
#include "text/utf8_character.h"

namespace sfx::packer {
namespace {

std::string Position(const std::string& where, std::size_t line, std::size_t column) {
  return where + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// Every character of a UTF-8 text that code page 936 cannot hold (or that
// is not UTF-8), with its line and character column. Only called once the
// fast whole-text conversion has failed.
void ListBadCharacters(const std::string& where, std::string_view s, std::vector<std::string>* errors) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < s.size();) {
    const auto [len, cp] = text::Utf8CharacterAt(s, i);
    char detail[96];
    if (len == 0) {
      std::snprintf(detail, sizeof detail, "byte 0x%02X is not UTF-8", static_cast<unsigned char>(s[i]));
      errors->push_back(Position(where, line, column) + detail);
      ++i, ++column;
      continue;
    }
    if (cp == '\n') {
      ++line, column = 1;
    } else {
      if (cp >= 0x80 && !text::Utf8ToCp936(s.substr(i, len))) {
        std::snprintf(detail, sizeof detail, "character '%.*s' (U+%04lX) has no code page 936 form",
                      static_cast<int>(len), s.data() + i, static_cast<unsigned long>(cp));
        errors->push_back(Position(where, line, column) + detail);
      }
      if (cp != '\r') ++column;
    }
    i += len;
  }
}

std::optional<AnsiText> FromUtf8(const std::string& where, std::string_view utf8, std::vector<std::string>* errors) {
  if (auto out = text::Utf8ToCp936(utf8)) return out;
  const std::size_t before = errors->size();
  ListBadCharacters(where, utf8, errors);
  if (errors->size() == before) errors->push_back(where + ": the text cannot be converted to code page 936");
  return std::nullopt;
}

// Every byte sequence of a code page 936 text that is not a character.
bool CheckCp936(const std::string& where, std::string_view s, std::vector<std::string>* errors) {
  std::size_t line = 1, column = 1;
  const std::size_t before = errors->size();
  for (std::size_t i = 0; i < s.size(); ++column) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\n') ++line, column = 0;
    if (const std::size_t length = text::Cp936CharacterLength(s, i)) {
      i += length;
      continue;
    }
    char detail[64];
    std::snprintf(detail, sizeof detail, "byte 0x%02X is not code page 936", c);
    errors->push_back(Position(where, line, column) + detail);
    ++i;
  }
  return errors->size() == before;
}

// UTF-16 (after its byte-order mark) as UTF-8; unpaired surrogates become
// U+FFFD, which code page 936 then refuses with its position.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<std::uint32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | cp >> 6), out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | cp >> 12), out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | cp >> 18), out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F)), out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

AnsiText WithWindowsLineBreaks(std::string_view s) {
  // A line feed is never the second byte of a code page 936 character, so
  // this is safe on its bytes too.
  AnsiText out;
  out.reserve(s.size() + s.size() / 32);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out.push_back('\r');
    out.push_back(s[i]);
  }
  return out;
}

}  // namespace

std::optional<AnsiText> TextFromOption(const std::string& where, std::string_view utf8,
                                       std::vector<std::string>* errors) {
  return FromUtf8(where, utf8, errors);
}

std::optional<AnsiText> TextFromFile(const std::string& path, std::string_view bytes, TextEncoding encoding,
                                     std::vector<std::string>* errors) {
  std::string decoded;
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    decoded = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
    bytes = decoded;
    encoding = TextEncoding::kUtf8;
  } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
    encoding = TextEncoding::kUtf8;
  }
  if (encoding == TextEncoding::kGbk) {
    if (!CheckCp936(path, bytes, errors)) return std::nullopt;
    return WithWindowsLineBreaks(bytes);
  }
  auto converted = FromUtf8(path, bytes, errors);
  if (!converted) return std::nullopt;
  return WithWindowsLineBreaks(*converted);
}

}  // namespace sfx::packer
