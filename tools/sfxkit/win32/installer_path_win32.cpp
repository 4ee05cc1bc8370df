/*
 * Turns an installer path from code page 936 into UTF-8.
 */
#include "installer_path.h"
#include "text/codepage.h"

namespace sfx::packer {

std::string HostPath(const AnsiText& installerPath) { return text::Cp936ToUtf8Lossy(installerPath); }

}  // namespace sfx::packer
