#pragma once
// The one glob rule of --exclude, the same on every system: `*` any run of
// characters, `?` one character, `[abc]`, `[a-z]`, `[!a]` (or `[^a]`) one
// of a set, `\` takes the next character as it is. Characters are UTF-8
// characters, not bytes, so `?` stands for one Chinese character too; case
// counts.
#include <string_view>

namespace sfx::packer {

// With `inPath`, `*`, `?` and sets never match a "/", so a pattern with
// folders matches level by level, as in a shell.
bool GlobMatch(std::string_view pattern, std::string_view text, bool inPath);

}  // namespace sfx::packer
