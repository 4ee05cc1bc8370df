#pragma once
// Names for the cases of a table that read as sentences: "a plain nested
// file" becomes a_plain_nested_file, which GoogleTest accepts as a name, so
// `ctest -N` lists the cases as what they check and one case can be run by
// its name.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace sfx::testing {

inline std::string Sentence(std::string_view words) {
  std::string name;
  bool gap = false;
  for (const char c : words) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!word) {
      gap = !name.empty();
      continue;
    }
    if (gap) name += '_';
    gap = false;
    name += c;
  }
  return name.empty() ? std::string("unnamed") : name;
}

// The name generator for tables whose cases say what they check in `what`.
struct CaseWhat {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return Sentence(info.param.what);
  }
};

}  // namespace sfx::testing
