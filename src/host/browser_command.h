#pragma once
// The web address as one argument of the program registered for web pages,
// used when the shell cannot open the address itself.
#include "text/ansi_text.h"

namespace sfx::host {

// The address in quotes, so that one holding blanks or quotes can never add
// arguments of its own to the browser's command line.
AnsiText QuotedAddressArgument(const AnsiText& address);

}  // namespace sfx::host
