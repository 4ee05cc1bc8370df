#pragma once
// An --exclude that matches nothing is most likely mistyped.
#include <string>
#include <vector>

namespace sfx::packer {

// The `excludes` globs that match nothing below `folder`, walked as the
// zipping walks it (what one glob leaves out is not looked into further).
std::vector<std::string> UnusedExcludes(const std::string& folder, const std::vector<std::string>& excludes);

}  // namespace sfx::packer
