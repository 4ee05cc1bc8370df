/*
 * Builds the version report as one string: the version line, a line for each of the two
 * architectures, then the salt fingerprint.
 */
#include "version_text.h"

#include <cstdio>

#include "embedded_stubs.h"
#include "package/md5.h"
#include "sfxkit/integrity_salt.h"

namespace sfx::packer {

std::string VersionText() {
  std::string out = "sfxkit " SFXKIT_VERSION "\n";
  for (const char* arch : {"x86", "x64"}) {
    const ByteView stub = EmbeddedStub(arch);
    char line[160];
    // An empty view means that no stub is embedded for this architecture, which is reported rather
    // than treated as an error.
    if (stub.empty())
      std::snprintf(line, sizeof line, "stub %s: not embedded (pass --stub FILE)\n", arch);
    else
      std::snprintf(line, sizeof line, "stub %s: %zu bytes, md5 %s\n", arch, stub.size(),
                    package::Md5Hex(stub).c_str());
    out += line;
  }
  // A fingerprint, not the salt: enough to tell two builds' salts apart.
  out += "integrity salt fingerprint: " + package::Md5Hex(kIntegritySalt).substr(0, 16) + "\n";
  return out;
}

}  // namespace sfx::packer
