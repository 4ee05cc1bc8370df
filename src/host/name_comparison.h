#pragma once
// How the system's names are compared, in one place for the real services
// and their test doubles: executable names in the process list, and the
// keys and values of the registry.
#include <string>
#include <string_view>

namespace sfx::host {

// Whether the name the installer lists matches a snapshot record's name: the
// bytes exactly, letter case included, so a listed name in other letter
// case than the running program's ends nothing.
inline bool ListedNameMatches(std::string_view recordName, std::string_view listedName) {
  return recordName == listedName;
}

// A name as the system compares it ignoring letter case: each UTF-16 unit
// put in upper case, the rule Windows compares file and registry names by.
// Only the letters that have a case partner a code page 936 name can reach
// are mapped (Latin, pinyin, Greek, Cyrillic, Roman numerals, full-width
// Latin); every other unit stays as it is.
std::u16string FoldedName(std::u16string_view name);
// The same for a code page 936 name. A name that is no code page 936 text
// has each byte kept as a lone surrogate unit (0xDC00 + byte), which no
// decoded name holds: it equals only itself, byte for byte.
std::u16string FoldedName(std::string_view cp936);

inline bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && FoldedName(a) == FoldedName(b);
}
inline bool SameNameIgnoringCase(std::string_view a, std::string_view b) { return FoldedName(a) == FoldedName(b); }

}  // namespace sfx::host
