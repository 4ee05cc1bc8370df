#pragma once
// "Did you mean ...": the known name closest to a mistyped one.
#include <string>
#include <vector>

namespace sfx::packer {

// The candidate within a few edits of `typed` (fewest edits first), or empty
// when none is close enough to be a likely typo.
std::string NearestName(const std::string& typed, const std::vector<std::string>& candidates);

// "; did you mean 'NAME'?" for the nearest name, or empty.
std::string DidYouMean(const std::string& typed, const std::vector<std::string>& candidates);

}  // namespace sfx::packer
