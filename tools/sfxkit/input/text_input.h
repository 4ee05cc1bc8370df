#pragma once
// Publishers write texts in UTF-8, code page 936 or UTF-16; the installer
// reads code page 936. Each text file is read on its own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/ansi_text.h"

namespace sfx::packer {

// kDetect: a byte-order mark decides, else UTF-8 when the file is valid
// UTF-8, else code page 936 when it is valid there (said in a note).
enum class TextEncoding { kDetect, kUtf8, kGbk, kUtf16Le, kUtf16Be };

// The encoding a choice of the encoding options stands for ("utf-8",
// "gbk", "utf-16le", "utf-16be").
TextEncoding TextEncodingNamed(const std::string& choice);

// A text given on the command line or in the project file (UTF-8), as code
// page 936. On failure nullopt, and one line for each kind of problem
// appended to `errors` ("WHERE:1:COLUMN: ..." for one, the count and the
// first places for several).
std::optional<AnsiText> TextFromOption(const std::string& where, std::string_view utf8,
                                       std::vector<std::string>* errors);

// How a text file is to be read, and the options that say so, for the
// messages: `encodingOption` is the file's own ("--licence-encoding"),
// `givenBy` the one that gave `encoding` (empty when detected).
struct TextFileReading {
  TextEncoding encoding = TextEncoding::kDetect;
  std::string encodingOption;
  std::string givenBy;
};

// A text file's bytes as code page 936, with Windows line breaks ("\r\n",
// which a Windows edit box needs to break lines) and without a byte-order
// mark, which decides whatever `how` says. On failure nullopt, and the
// problems appended to `errors`: one line for a file that reads whole in
// another encoding than the one given (or as UTF-16 without its mark),
// saying so and naming the option that reads it; else one line for each
// kind of problem, "FILE:LINE:COLUMN: ..." for one (the column counted in
// characters), the count and the first places for several. A file read as
// code page 936 by detection is said in `notes`.
std::optional<AnsiText> TextFromFile(const std::string& path, std::string_view bytes, const TextFileReading& how,
                                     std::vector<std::string>* errors, std::vector<std::string>* notes);

}  // namespace sfx::packer
