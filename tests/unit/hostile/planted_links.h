#pragma once
// Links planted in a target folder before extraction, as someone with write
// access to it could plant them. Each gives false when the system (or Wine)
// cannot make that kind of link here, so the case can say it was skipped.
#include <filesystem>

namespace sfx::testing {

bool PlantSymbolicLink(const std::filesystem::path& link, const std::filesystem::path& target, bool toFolder);
bool PlantHardLink(const std::filesystem::path& link, const std::filesystem::path& existing);
// Whether `path` itself is a symbolic link (not following it).
bool IsSymbolicLink(const std::filesystem::path& path);

}  // namespace sfx::testing
