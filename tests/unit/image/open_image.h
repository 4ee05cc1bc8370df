#pragma once
// The platform's own mapping of a file, as the packer (POSIX) or the stub
// (Windows) reads its images.
#include <filesystem>
#include <memory>

#include "package/image_source.h"

namespace sfx::testing {

std::unique_ptr<package::ImageSource> OpenFileImage(const std::filesystem::path& path, std::size_t window);

// The smallest window the platform can map at an arbitrary offset.
std::size_t SmallestWindow();

}  // namespace sfx::testing
