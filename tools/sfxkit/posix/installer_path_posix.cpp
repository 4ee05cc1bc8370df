/*
 * Hands installer paths to the host layer's POSIX conversion, adding no rules.
 */
#include "host/posix/posix_path.h"
#include "installer_path.h"

namespace sfx::packer {

std::string HostPath(const AnsiText& installerPath) { return host::posix::ToPosixPath(installerPath); }

}  // namespace sfx::packer
