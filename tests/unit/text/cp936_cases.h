#pragma once
// Byte sequences where walks of code page 936 text have gone wrong, with
// what each walk must make of the character they start with. The same table
// is checked against our rules everywhere and, on Windows, against the
// system's own conversion.
#include <cstddef>
#include <string>
#include <vector>

namespace sfx::text::testing {

struct Cp936Case {
  const char* what;
  std::string bytes;
  std::size_t strictLength;    // bytes Windows converts strictly as one character; 0 refused
  std::size_t installerStep;   // bytes the installer's walk takes as one character
  std::size_t convertedStep;   // bytes Windows' lenient conversion takes as one character
};

inline const std::vector<Cp936Case>& Cp936Cases() {
  static const std::vector<Cp936Case> cases = {
      {"ASCII letter", "A", 1, 1, 1},
      {"zero byte", std::string(1, '\0'), 1, 1, 1},
      {"DEL", "\x7F", 1, 1, 1},
      {"0x80 is the euro sign on its own", "\x80", 1, 1, 1},
      {"0x80 before a letter", "\x80" "a", 1, 2, 1},
      {"0x80 before a backslash", "\x80\\", 1, 2, 1},
      {"0x80 before a lead byte", "\x80\xB0\xA1", 1, 2, 1},
      {"0xFF alone", "\xFF", 0, 1, 1},
      {"0xFF before a letter", "\xFF" "a", 0, 2, 1},
      {"lone lead byte at the end", "\xB0", 0, 1, 1},
      {"lead byte before a line feed", "\xB0\n", 0, 2, 2},
      {"lead byte before a carriage return", "\xB0\r", 0, 2, 2},
      {"lead byte before a digit", "\x81" "0", 0, 2, 2},
      {"lead byte before a zero byte", std::string("\x81\0", 2), 0, 2, 1},
      {"lead byte before 0x7F", "\x81\x7F", 0, 2, 2},
      {"lead byte before 0xFF", "\x81\xFF", 0, 2, 2},
      {"lowest pair 81 40", "\x81\x40", 2, 2, 2},
      {"trail byte 0x5C is no backslash", "\x81\x5C", 2, 2, 2},
      {"trail byte 0x80", "\x81\x80", 2, 2, 2},
      {"highest pair FE FE, user-defined", "\xFE\xFE", 2, 2, 2},
      {"A1 A1, the ideographic space", "\xA1\xA1", 2, 2, 2},
      {"AA A1, first user-defined row", "\xAA\xA1", 2, 2, 2},
      {"AF FE, end of that row", "\xAF\xFE", 2, 2, 2},
      {"F8 A1, second user-defined row", "\xF8\xA1", 2, 2, 2},
      {"A1 40, third user-defined row", "\xA1\x40", 2, 2, 2},
      {"A7 A0, end of that row", "\xA7\xA0", 2, 2, 2},
      {"A2 AB, a slot GBK leaves empty", "\xA2\xAB", 2, 2, 2},
      {"B0 A1, the first GB2312 ideograph", "\xB0\xA1", 2, 2, 2},
      {"FE A0, end of GBK", "\xFE\xA0", 2, 2, 2},
  };
  return cases;
}

}  // namespace sfx::text::testing
