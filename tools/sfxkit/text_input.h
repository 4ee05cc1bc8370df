#pragma once
// Publishers write texts in UTF-8; the installer reads code page 936.
#include <optional>
#include <string>
#include <string_view>

#include "text/ansi_text.h"

namespace sfx::packer {

// Converts a UTF-8 text to code page 936. `where` names the source for the
// error ("--name", or a file path). With `multiline`, a leading byte-order
// mark is dropped and bare line feeds become "\r\n", which is what a Windows
// edit box needs to break lines. On failure `error` names the source, the
// line and the character that code page 936 cannot hold.
std::optional<AnsiText> TextFromUtf8(const std::string& where, std::string_view utf8, bool multiline,
                                     std::string* error);

}  // namespace sfx::packer
