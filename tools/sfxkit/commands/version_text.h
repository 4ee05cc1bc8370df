#pragma once
#include <string>

namespace sfx::packer {

// What `sfxkit --version` prints: the packer's version, the size and MD5 of
// each stub it carries, and a fingerprint of the integrity salt it packs
// with (stubs and packer must share the salt).
std::string VersionText();

}  // namespace sfx::packer
