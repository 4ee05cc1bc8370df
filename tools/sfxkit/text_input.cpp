/*
 * Converts texts from options and files to code page 936. A file's encoding is settled first, by
 * its byte-order mark or else by the caller's choice, and its line breaks become CR LF at the end.
 * Conversion is tried on the whole text; a slower pass finds line and column of the faults only
 * after that fails. Failures return nothing and append to the caller's list, which may already
 * hold entries, so the functions remember its size on entry.
 */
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
    // A bad byte takes one column and the scan resumes at the very next byte, so one fault does
    // not hide the characters after it.
    if (len == 0) {
      std::snprintf(detail, sizeof detail, "byte 0x%02X is not UTF-8", static_cast<unsigned char>(s[i]));
      errors->push_back(Position(where, line, column) + detail);
      ++i, ++column;
      continue;
    }
    if (cp == '\n') {
      ++line, column = 1;
    } else {
      // ASCII is the same in both encodings, so only other characters are tried, each on its own.
      if (cp >= 0x80 && !text::Utf8ToCp936(s.substr(i, len))) {
        std::snprintf(detail, sizeof detail, "character '%.*s' (U+%04lX) has no code page 936 form",
                      static_cast<int>(len), s.data() + i, static_cast<unsigned long>(cp));
        errors->push_back(Position(where, line, column) + detail);
      }
      // A carriage return takes no column.
      if (cp != '\r') ++column;
    }
    i += len;
  }
}

std::optional<AnsiText> FromUtf8(const std::string& where, std::string_view utf8, std::vector<std::string>* errors) {
  if (auto out = text::Utf8ToCp936(utf8)) return out;
  const std::size_t before = errors->size();
  ListBadCharacters(where, utf8, errors);
  // Keeps a failure from going unexplained when each character converts on its own.
  if (errors->size() == before) errors->push_back(where + ": the text cannot be converted to code page 936");
  return std::nullopt;
}

// Every byte sequence of a code page 936 text that is not a character.
bool CheckCp936(const std::string& where, std::string_view s, std::vector<std::string>* errors) {
  std::size_t line = 1, column = 1;
  const std::size_t before = errors->size();
  for (std::size_t i = 0; i < s.size(); ++column) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The loop's ++column still runs after this, also on continue, so the next line starts at
    // column 1: in "a\nb" the b is at 2:1.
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
  // An odd byte at the end is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint32_t cp = unit(i);
    // A high surrogate counts only with a low one right after it. D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = U+1F600, and the extra step skips the second unit.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    // Written as one to four UTF-8 bytes by size; U+4E2D takes three, E4 B8 AD.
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

// Texts have no zero bytes; UTF-16 has one in nearly every other byte.
bool LooksLikeUtf16(std::string_view s) {
  std::size_t zeros = 0;
  for (const char c : s) zeros += c == '\0';
  // A quarter is enough: 25 zeros in 100 bytes. Latin text in UTF-16 has about half, which leaves
  // room for characters without a zero byte.
  return s.size() >= 2 && zeros * 4 >= s.size();
}

// A file in the wrong encoding is wrong at nearly every character: past a
// few, the rest is counted, not listed.
constexpr std::size_t kListedProblems = 10;

void CapProblems(const std::string& where, std::size_t before, std::vector<std::string>* errors) {
  // Only what was added since `before` is cut. Of 37 new problems 10 stay, and one line tells of
  // 27 more.
  const std::size_t found = errors->size() - before;
  if (found <= kListedProblems) return;
  errors->resize(before + kListedProblems);
  errors->push_back(where + ": " + std::to_string(found - kListedProblems) + " more problems like these");
}

AnsiText WithWindowsLineBreaks(std::string_view s) {
  // A line feed is never the second byte of a code page 936 character, so
  // this is safe on its bytes too.
  AnsiText out;
  // Leaves room for one added byte in every 32; a text with shorter lines just makes the string
  // grow.
  out.reserve(s.size() + s.size() / 32);
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only a bare line feed gets a carriage return, so existing CR LF pairs are not doubled.
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out.push_back('\r');
    out.push_back(s[i]);
  }
  return out;
}

}  // namespace

std::optional<AnsiText> TextFromOption(const std::string& where, std::string_view utf8,
                                       std::vector<std::string>* errors) {
  const std::size_t before = errors->size();
  auto converted = FromUtf8(where, utf8, errors);
  CapProblems(where, before, errors);
  return converted;
}

std::optional<AnsiText> TextFromFile(const std::string& path, std::string_view bytes, TextEncoding encoding,
                                     std::vector<std::string>* errors) {
  std::string decoded;
  // A byte-order mark outweighs the encoding the caller asked for.
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    decoded = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
    // bytes now points into decoded, which is declared outside this block so that it outlives the
    // view.
    bytes = decoded;
    encoding = TextEncoding::kUtf8;
  } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
    encoding = TextEncoding::kUtf8;
  }
  // Text already decoded from UTF-16 is not tested again.
  if (decoded.empty() && LooksLikeUtf16(bytes)) {
    errors->push_back(path + ": reads as UTF-16 without a byte-order mark (every other byte is zero); save it as "
                             "UTF-8, or as UTF-16 with a byte-order mark");
    return std::nullopt;
  }
  const std::size_t before = errors->size();
  if (encoding == TextEncoding::kGbk) {
    if (CheckCp936(path, bytes, errors)) return WithWindowsLineBreaks(bytes);
    if (text::IsUtf8Text(bytes)) {
      // The list of bad bytes gives way to one line, since the chosen encoding is the real
      // mistake.
      errors->resize(before);
      errors->push_back(path + ": is not code page 936 but reads as UTF-8; leave out --text-encoding gbk");
    }
    CapProblems(path, before, errors);
    return std::nullopt;
  }
  if (auto converted = text::Utf8ToCp936(bytes)) return WithWindowsLineBreaks(*converted);
  // Tested only after the conversion failed: valid UTF-8 with a character that code page 936 lacks
  // must get the list of characters below, not this hint.
  if (!text::IsUtf8Text(bytes) && text::IsCp936Text(bytes)) {
    errors->push_back(path + ": is not UTF-8 but reads as code page 936 (GBK, as Chinese Windows editors save "
                             "texts); if it is, add --text-encoding gbk");
    return std::nullopt;
  }
  // Called for the errors it lists; its result is empty, as the same conversion has just failed.
  FromUtf8(path, bytes, errors);
  CapProblems(path, before, errors);
  return std::nullopt;
}

}  // namespace sfx::packer
