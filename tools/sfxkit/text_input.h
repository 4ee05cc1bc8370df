#pragma once
// Publishers write texts in UTF-8 (or code page 936, or UTF-16 with a
// byte-order mark); the installer reads code page 936.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/ansi_text.h"

namespace sfx::packer {

enum class TextEncoding { kUtf8, kGbk };

// A text given on the command line or in the project file (UTF-8), as code
// page 936. On failure nullopt, and one line per bad character appended to
// `errors`, each "WHERE:1:COLUMN: ...", the first few listed and the rest
// counted.
std::optional<AnsiText> TextFromOption(const std::string& where, std::string_view utf8,
                                       std::vector<std::string>* errors);

// A text file's bytes as code page 936, with Windows line breaks ("\r\n",
// which a Windows edit box needs to break lines) and without a byte-order
// mark. A file starting with a UTF-16 byte-order mark is read as UTF-16
// whatever `encoding` says. On failure nullopt, and the problems appended
// to `errors`: one line for a file that reads whole in the other encoding
// (or as UTF-16 without its mark), saying so; else one line per bad
// character, "FILE:LINE:COLUMN: ..." (the column counted in characters),
// the first few listed and the rest counted.
std::optional<AnsiText> TextFromFile(const std::string& path, std::string_view bytes, TextEncoding encoding,
                                     std::vector<std::string>* errors);

}  // namespace sfx::packer
