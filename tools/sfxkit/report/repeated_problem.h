#pragma once
// A fault that repeats (a byte that is not UTF-8 on every line, the same
// bad name in 86 entries) is said once: the count and the first places,
// never a line for each, so the one thing to fix is not lost in a screenful.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace sfx::packer {

class RepeatedProblem {
 public:
  // `plural` counts several places ("bytes are not UTF-8"); the way out,
  // when given, ends their line (a place alone says its own).
  RepeatedProblem(std::string plural, std::string wayOut = {}) : plural_(std::move(plural)), wayOut_(std::move(wayOut)) {}

  // One more place ("2:5", a path), what is said when it is the only one
  // (naming the place itself: "2:5: byte 0xFF is not UTF-8"), and what is
  // said beside the place in a list ("(0xFF)").
  void Add(std::string place, std::string single, std::string detail = {});
  std::size_t count() const { return count_; }

  // Empty when there was nothing; else the one line: WHERE, `join` and
  // SINGLE for one place, "WHERE: N PLURAL: PLACE DETAIL, ... and N more"
  // for several. `where` may be empty (the places then name themselves).
  std::string Line(const std::string& where, const std::string& join = ": ") const;

 private:
  struct Place {
    std::string place, single, detail;
  };
  std::string plural_;
  std::string wayOut_;
  std::vector<Place> first_;
  std::size_t count_ = 0;
};

}  // namespace sfx::packer
