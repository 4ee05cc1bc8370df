/*
 * Gathers the occurrences of one problem and words them as a single line. Add keeps the texts of
 * the first five and only counts the rest; Line chooses its wording by that count.
 */
#include "repeated_problem.h"

namespace sfx::packer {
namespace {

// Enough places to find the pattern in, few enough to stay one line.
constexpr std::size_t kListedPlaces = 5;

}  // namespace

void RepeatedProblem::Add(std::string place, std::string single, std::string detail) {
  if (first_.size() < kListedPlaces) first_.push_back({std::move(place), std::move(single), std::move(detail)});
  ++count_;
}

std::string RepeatedProblem::Line(const std::string& where, const std::string& join) const {
  if (count_ == 0) return {};
  std::string line;
  // A single place is told by its own sentence, without the count or the way out.
  if (count_ == 1) {
    line = where.empty() ? first_.front().single : where + join + first_.front().single;
  } else {
    line = (where.empty() ? std::string() : where + ": ") + std::to_string(count_) + " " + plural_ + ": ";
    for (std::size_t i = 0; i < first_.size(); ++i) {
      line += (i ? ", " : "") + first_[i].place;
      if (!first_[i].detail.empty()) line += " " + first_[i].detail;
    }
    // With 8 places, 5 are listed and "and 3 more" follows.
    if (count_ > first_.size()) line += " and " + std::to_string(count_ - first_.size()) + " more";
    if (!wayOut_.empty()) line += "; " + wayOut_;
  }
  return line;
}

}  // namespace sfx::packer
