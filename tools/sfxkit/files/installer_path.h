#pragma once
// Paths as the installer's extraction names them (code page 936, "\"
// between levels) and as this system writes them.
#include <optional>
#include <string>

#include "text/ansi_text.h"

namespace sfx::packer {

// A path of this system (UTF-8) as the installer names paths; nullopt when
// code page 936 cannot hold it, with `error` saying so.
std::optional<AnsiText> ToInstallerPath(const std::string& utf8Path, std::string* error);

// The reverse: an installer's path as this system writes it, in UTF-8 (on
// Linux with "/" between levels).
std::string HostPath(const AnsiText& installerPath);

}  // namespace sfx::packer
