#pragma once
// What the installer can hand to the browser as a web page.
#include <string_view>

namespace sfx::packer {

// An http:// or https:// address (either case) with a host part and no
// blanks or control characters.
bool IsWebAddress(std::string_view text);

}  // namespace sfx::packer
