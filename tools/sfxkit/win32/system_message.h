#pragma once
// The system's own words for an error code, for the packer's messages.
#include <string>

namespace sfx::packer::win32 {

// The system's text for an error code, in UTF-8, without the line break.
std::string SystemMessage(unsigned long code);

}  // namespace sfx::packer::win32
