#pragma once
// The packer keeps every path as UTF-8 text. These turn such text into the
// system's path and back: on Windows a path from a plain narrow string is
// read in the ANSI code page, which would lose a Chinese file name.
#include <filesystem>
#include <string>
#include <string_view>

namespace sfx::packer {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace sfx::packer
