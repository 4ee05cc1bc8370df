/*
 * Scans entry names but steps over two-byte characters whole, so a second byte equal to a
 * backslash is not taken for a separator.
 */
#include "unzip/entry_name.h"

#include <algorithm>

#include "text/ansi_text.h"

namespace sfx::unzip {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsParentReference(std::string_view component) {
  if (component.size() < 2 || component[0] != '.' || component[1] != '.') return false;
  for (const char c : component.substr(2)) {
    if (c != '.' && c != ' ') return false;
  }
  return true;
}

}  // namespace

bool EscapesTarget(std::string_view name) {
  if (name.empty()) return false;
  if (IsSeparator(name[0])) return true;
  if (name.size() > 1 && name[1] == ':') return true;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size();) {
    // The end of the name closes a component too, so the ".." in "a/.." is checked.
    if (i == name.size() || IsSeparator(name[i])) {
      if (IsParentReference(name.substr(start, i - start))) return true;
      start = ++i;
    } else {
      // Without the cap, a lead byte in last place would carry i past the end and skip that final
      // check.
      i = std::min(name.size(), i + (text::IsLeadByte(name[i]) ? 2 : 1));
    }
  }
  return false;
}

bool NamesFolder(std::string_view name) {
  bool last = false;
  for (std::size_t i = 0; i < name.size();) {
    last = IsSeparator(name[i]);
    i += text::IsLeadByte(name[i]) ? 2 : 1;
  }
  return last;
}

}  // namespace sfx::unzip
