/*
 * Finds the candidate with the fewest edits from a mistyped name and words it as a suggestion. The
 * limit depends on the length of the typed name; with nothing inside it the result is empty.
 */
#include "near_name.h"

#include <algorithm>

namespace sfx::packer {
namespace {

std::size_t EditDistance(const std::string& a, const std::string& b) {
  // One row of the edit table is enough: until it is overwritten, row[j] holds the value for one
  // character less of `a`, and diagonal the one to its left.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string NearestName(const std::string& typed, const std::vector<std::string>& candidates) {
  std::string best;
  // Two swapped or wrong characters, a third of a long name, never more
  // than 3: beyond that a suggestion is a guess.
  std::size_t bestDistance = std::min<std::size_t>(3, std::max<std::size_t>(2, typed.size() / 3)) + 1;
  // bestDistance starts one past the limit: 6 typed characters allow 2 edits, 9 or more allow 3.
  // Of equally near candidates the first wins.
  for (const auto& c : candidates) {
    const std::size_t d = EditDistance(typed, c);
    if (d < bestDistance) bestDistance = d, best = c;
  }
  return best;
}

std::string DidYouMean(const std::string& typed, const std::vector<std::string>& candidates) {
  const std::string near = NearestName(typed, candidates);
  return near.empty() ? std::string() : "; did you mean '" + near + "'?";
}

}  // namespace sfx::packer
