#include "text/ansi_text.h"
#include "text/codepage.h"

namespace sfx::text {

std::string Cp936ToUtf8Lossy(std::string_view cp936) {
  if (auto whole = Cp936ToUtf8(cp936)) return *whole;
  // Character by character, so that one bad byte costs only itself.
  std::string out;
  for (std::size_t i = 0; i < cp936.size();) {
    const std::size_t len = IsLeadByte(cp936[i]) && i + 1 < cp936.size() ? 2 : 1;
    if (auto one = Cp936ToUtf8(cp936.substr(i, len)); one && !one->empty())
      out += *one;
    else
      out += "\xEF\xBF\xBD";  // U+FFFD
    i += len;
  }
  return out;
}

}  // namespace sfx::text
