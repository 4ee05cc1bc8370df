/*
 * Converts texts in UTF-8, UTF-16 or code page 936 to code page 936. For a file the encoding is
 * settled first: a byte-order mark wins, then a stated UTF-16, and otherwise the bytes are
 * searched for UTF-16 without a mark. UTF-16 is turned into UTF-8, so that one conversion serves
 * both. The whole text is converted in one go, and only when that fails does a second walk find
 * the line and column of the bad characters. Problems are appended to the caller's list, and
 * entries already in it are kept.
 */
#include "text_input.h"

#include <cstdio>
#include <initializer_list>

#include "repeated_problem.h"
#include "text/codepage.h"
#include "text/cp936_character.h"
#include "text/utf8_character.h"
#include "utf16_guess.h"

namespace sfx::packer {
namespace {

std::string Place(std::size_t line, std::size_t column) { return std::to_string(line) + ":" + std::to_string(column); }

// Pieces joined by appending: gcc 12 warns falsely about chains of "+".
std::string Cat(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (const std::string_view piece : pieces) out += piece;
  return out;
}

// Takes an unsigned char because a negative char would be widened to an int with its sign and
// print as more than two digits.
std::string Hex(unsigned char c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", c);
  return hex;
}

// Every character of a UTF-8 text that code page 936 cannot hold (or that
// is not UTF-8), with its line and character column, one line for each
// kind. Only called once the fast whole-text conversion has failed.
void ListBadCharacters(const std::string& where, std::string_view s, std::vector<std::string>* errors) {
  RepeatedProblem notUtf8("bytes are not UTF-8"), noForm("characters have no code page 936 form");
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < s.size();) {
    const auto [len, cp] = text::Utf8CharacterAt(s, i);
    if (len == 0) {
      const std::string hex = Hex(static_cast<unsigned char>(s[i]));
      const std::string at = Place(line, column);
      notUtf8.Add(at, Cat({at, ": byte ", hex, " is not UTF-8"}), Cat({"(", hex, ")"}));
      // Only one byte is skipped, since a good character may begin at the next one. A stray byte
      // counts as one column.
      ++i, ++column;
      continue;
    }
    if (cp == '\n') {
      ++line, column = 1;
    } else {
      // ASCII is not tried. Any other character is converted by itself, which tells exactly which
      // ones made the whole text fail.
      if (cp >= 0x80 && !text::Utf8ToCp936(s.substr(i, len))) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(cp));
        const std::string at = Place(line, column);
        const std::string shown = Cat({"'", s.substr(i, len), "' (", code, ")"});
        noForm.Add(at, Cat({at, ": character ", shown, " has no code page 936 form"}), shown);
      }
      // A carriage return takes no column.
      if (cp != '\r') ++column;
    }
    i += len;
  }
  for (const auto* problem : {&notUtf8, &noForm})
    if (problem->count()) errors->push_back(problem->Line(where, ":"));
}

std::optional<AnsiText> FromUtf8(const std::string& where, std::string_view utf8, std::vector<std::string>* errors) {
  if (auto out = text::Utf8ToCp936(utf8)) return out;
  // The count taken here shows whether the walk named a problem. If it found none although the
  // conversion failed, a general line is added, so nullopt never comes back without an error.
  const std::size_t before = errors->size();
  ListBadCharacters(where, utf8, errors);
  if (errors->size() == before) errors->push_back(where + ": the text cannot be converted to code page 936");
  return std::nullopt;
}

// Every byte sequence of a code page 936 text that is not a character, in
// one line.
bool CheckCp936(const std::string& where, std::string_view s, std::vector<std::string>* errors) {
  RepeatedProblem bad("bytes are not code page 936");
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < s.size(); ++column) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Column 0, because the loop's own step raises it to 1 for the first character of the new
    // line.
    if (c == '\n') ++line, column = 0;
    if (const std::size_t length = text::Cp936CharacterLength(s, i)) {
      i += length;
      continue;
    }
    const std::string at = Place(line, column), hex = Hex(c);
    bad.Add(at, Cat({at, ": byte ", hex, " is not code page 936"}), Cat({"(", hex, ")"}));
    // The walk tries again at the very next byte, so a run of bad bytes is counted byte by byte.
    ++i;
  }
  if (bad.count()) errors->push_back(bad.Line(where, ":"));
  return bad.count() == 0;
}

// UTF-16 (after its byte-order mark) as UTF-8; unpaired surrogates become
// U+FFFD, which code page 936 then refuses with its position.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<std::uint32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  // A unit takes two bytes, so the loop ends before a lone last byte that unit() could not read in
  // full.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      // Each half gives ten bits: D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra
      // step of 2 passes over the second half, which would otherwise be read again as an unpaired
      // surrogate.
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
      // Shifts bind tighter than "|" and "&". U+4E2D gives 0xE0 | 4, 0x80 | 0x38 and 0x80 | 0x2D,
      // that is E4 B8 AD.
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
  // Room for one added byte in every 32; a text with shorter lines just makes the string grow.
  out.reserve(s.size() + s.size() / 32);
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only a bare line feed gets a carriage return: "a\nb" becomes "a\r\nb", while "a\r\nb" stays
    // as it is. A carriage return on its own is copied unchanged.
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out.push_back('\r');
    out.push_back(s[i]);
  }
  return out;
}


bool IsUtf16(TextEncoding e) { return e == TextEncoding::kUtf16Le || e == TextEncoding::kUtf16Be; }

}  // namespace

// Any word other than the three tested gives kUtf8, not just "utf-8", so a misspelt choice is not
// noticed here. kDetect is never returned.
TextEncoding TextEncodingNamed(const std::string& choice) {
  if (choice == "gbk") return TextEncoding::kGbk;
  if (choice == "utf-16le") return TextEncoding::kUtf16Le;
  if (choice == "utf-16be") return TextEncoding::kUtf16Be;
  return TextEncoding::kUtf8;
}

// Unlike TextFromFile, this leaves line breaks as they were given.
std::optional<AnsiText> TextFromOption(const std::string& where, std::string_view utf8,
                                       std::vector<std::string>* errors) {
  return FromUtf8(where, utf8, errors);
}

std::optional<AnsiText> TextFromFile(const std::string& path, std::string_view bytes, const TextFileReading& how,
                                     std::vector<std::string>* errors, std::vector<std::string>* notes) {
  TextEncoding encoding = how.encoding;
  // Owns the UTF-8 made from UTF-16. `bytes` is then pointed at it, so it has to live until the
  // function returns.
  std::string decoded;
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    decoded = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
    bytes = decoded;
    encoding = TextEncoding::kUtf8;
  } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
    // kUtf8 and not kDetect: after this mark, a file that is not valid UTF-8 is refused, even if
    // it would read as code page 936.
    encoding = TextEncoding::kUtf8;
  } else if (IsUtf16(encoding)) {
    decoded = Utf16ToUtf8(bytes, encoding == TextEncoding::kUtf16Be);
    bytes = decoded;
    encoding = TextEncoding::kUtf8;
  } else {
    // A text never holds a zero byte, and valid UTF-8 is what it says.
    // Told to be code page 936, a text that is valid there is taken as it.
    const bool zero = bytes.find('\0') != std::string_view::npos;
    const bool plain = encoding == TextEncoding::kGbk ? text::IsCp936Text(bytes) : text::IsUtf8Text(bytes);
    // Validity alone does not rule out UTF-16: "A" in UTF-16LE is 41 00, two bytes that are each
    // valid UTF-8. A zero byte therefore brings on the guess even for a text that passed the
    // check.
    const Utf16Guess guess = plain && !zero ? Utf16Guess::kNo : GuessUtf16(bytes);
    if (guess != Utf16Guess::kNo) {
      const bool little = guess == Utf16Guess::kLittleEndian;
      const std::string name = little ? "utf-16le" : "utf-16be";
      errors->push_back(path + ": reads as UTF-16" + (little ? "LE" : "BE") + " without a byte-order mark (" +
                        (zero ? "the high bytes of its line breaks and ASCII are zero"
                              : "its byte pairs are Chinese characters in UTF-16, not code page 936") +
                        "); pass " + how.encodingOption + " " + name +
                        ", or save it as UTF-8 or as UTF-16 with a byte-order mark");
      return std::nullopt;
    }
  }
  if (encoding == TextEncoding::kGbk) {
    // CheckCp936 appends its own line on failure. When the file turns out to be UTF-8, the list is
    // cut back to this size, so that only the line naming the wrong option remains.
    const std::size_t before = errors->size();
    if (CheckCp936(path, bytes, errors)) return WithWindowsLineBreaks(bytes);
    if (text::IsUtf8Text(bytes)) {
      errors->resize(before);
      errors->push_back(path + ": is not code page 936 but reads as UTF-8; leave out " + how.givenBy + " gbk" +
                        (how.givenBy == how.encodingOption ? "" : ", or pass " + how.encodingOption + " utf-8"));
    }
    return std::nullopt;
  }
  // kDetect and kUtf8 both come here, so under detection bytes valid in both encodings are read as
  // UTF-8.
  if (auto converted = text::Utf8ToCp936(bytes)) return WithWindowsLineBreaks(*converted);
  // A valid UTF-8 text holding a character that code page 936 lacks must not be taken for code
  // page 936, even if its bytes would pass there. It goes on to the listing below.
  if (!text::IsUtf8Text(bytes) && text::IsCp936Text(bytes)) {
    // Only detection may change to code page 936 by itself; an encoding that was stated is never
    // overruled here, just reported as wrong.
    if (encoding == TextEncoding::kDetect) {
      notes->push_back(path + ": is not UTF-8; read as code page 936 (GBK), which it is valid in (pass " +
                       how.encodingOption + " ENCODING to say otherwise)");
      return WithWindowsLineBreaks(bytes);
    }
    errors->push_back(path + ": is not UTF-8 but reads as code page 936 (GBK, as Chinese Windows editors save "
                             "texts); if it is, pass " + how.encodingOption + " gbk" +
                      (how.givenBy == how.encodingOption ? "" : " or leave out " + how.givenBy + " utf-8"));
    return std::nullopt;
  }
  // The conversion has already failed, so this call is made for the error lines it appends.
  FromUtf8(path, bytes, errors);
  return std::nullopt;
}

}  // namespace sfx::packer
