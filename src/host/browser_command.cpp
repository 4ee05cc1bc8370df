#include "host/browser_command.h"

namespace sfx::host {

// A quote is not a valid character of a web address; written as its escape
// it means the same to the browser and cannot close the argument early.
AnsiText QuotedAddressArgument(const AnsiText& address) {
  AnsiText quoted = "\"";
  std::size_t backslashes = 0;  // at the end, outside two-byte characters
  for (std::size_t i = 0, next; i < address.size(); i = next) {
    next = text::NextCharacter(address, i);
    if (next - i == 2) {
      quoted.append(address, i, 2);
      backslashes = 0;
      continue;
    }
    const char c = address[i];
    quoted += c == '"' ? AnsiText("%22") : AnsiText(1, c);
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  // Backslashes before the closing quote are doubled, or the program's
  // argument parser would read the quote as part of the address.
  quoted.append(backslashes, '\\');
  quoted += '"';
  return quoted;
}

}  // namespace sfx::host
