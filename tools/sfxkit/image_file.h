#pragma once
// An installer, a package block or an archive opened as the installer reads
// its own image: mapped one window at a time.
#include <cstddef>
#include <memory>
#include <string>

#include "package/image_source.h"

namespace sfx::packer {

// nullptr when the file cannot be opened or mapped; `error` says why, with
// the path.
std::unique_ptr<package::ImageSource> OpenImageFile(const std::string& path, std::size_t window, std::string* error);

}  // namespace sfx::packer
