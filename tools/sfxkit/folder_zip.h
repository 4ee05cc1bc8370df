#pragma once
// Writing a folder as the ZIP archive an installer carries.
#include <string>

namespace sfx::packer {

// Zips the contents of `folder` into `zipPath`: names in code page 936 with
// "/" separators, every folder's entry before the entries inside it, entries
// in name order, deflated at `level`, with a DOS time and an extended
// timestamp of each file's modification time (UTC). Empty `error` on
// success; else the path and what is wrong with it.
std::string ZipFolder(const std::string& folder, const std::string& zipPath, int level);

}  // namespace sfx::packer
