#include "glob_match.h"

#include <cstddef>
#include <vector>

#include "text/utf8_character.h"

namespace sfx::packer {
namespace {

// Whole UTF-8 characters; a byte that starts none stands for itself (kept
// apart from every real character), so any name can still be matched.
std::vector<char32_t> Characters(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const text::Utf8Character c = text::Utf8CharacterAt(s, i);
    if (c.length == 0) {
      out.push_back(0x110000 + static_cast<unsigned char>(s[i]));
      ++i;
    } else {
      out.push_back(c.codePoint);
      i += c.length;
    }
  }
  return out;
}

class Matcher {
 public:
  Matcher(std::string_view pattern, std::string_view text, bool inPath)
      : p_(Characters(pattern)), t_(Characters(text)), inPath_(inPath), seen_((p_.size() + 1) * (t_.size() + 1), 0) {}

  bool Match(std::size_t pi, std::size_t ti) {
    char& seen = seen_[pi * (t_.size() + 1) + ti];
    if (seen) return seen == 2;
    const bool result = MatchFrom(pi, ti);
    seen = result ? 2 : 1;
    return result;
  }

 private:
  bool MatchFrom(std::size_t pi, std::size_t ti) {
    if (pi == p_.size()) return ti == t_.size();
    const char32_t c = p_[pi];
    if (c == U'*') {
      for (std::size_t k = ti;; ++k) {
        if (Match(pi + 1, k)) return true;
        if (k == t_.size() || (inPath_ && t_[k] == U'/')) return false;
      }
    }
    if (ti == t_.size()) return false;
    const char32_t t = t_[ti];
    if (c == U'?') return !(inPath_ && t == U'/') && Match(pi + 1, ti + 1);
    if (c == U'[') {
      std::size_t end = 0;
      const bool in = InSet(pi, t, &end);
      if (end != 0) return in && !(inPath_ && t == U'/') && Match(end, ti + 1);
      // No closing bracket: the "[" is an ordinary character.
    }
    if (c == U'\\' && pi + 1 < p_.size()) return p_[pi + 1] == t && Match(pi + 2, ti + 1);
    return c == t && Match(pi + 1, ti + 1);
  }

  // Whether `t` is in the set opening at p_[open]; `end` receives the index
  // after its "]", or stays 0 when the set is never closed.
  bool InSet(std::size_t open, char32_t t, std::size_t* end) const {
    std::size_t i = open + 1;
    const bool negated = i < p_.size() && (p_[i] == U'!' || p_[i] == U'^');
    if (negated) ++i;
    bool in = false;
    for (bool first = true; i < p_.size(); first = false) {
      if (p_[i] == U']' && !first) {
        *end = i + 1;
        return in != negated;
      }
      char32_t low = p_[i];
      if (low == U'\\' && i + 1 < p_.size()) low = p_[++i];
      ++i;
      char32_t high = low;
      if (i + 1 < p_.size() && p_[i] == U'-' && p_[i + 1] != U']') {
        high = p_[i + 1];
        if (high == U'\\' && i + 2 < p_.size()) high = p_[++i + 1];
        i += 2;
      }
      if (low <= t && t <= high) in = true;
    }
    return false;
  }

  std::vector<char32_t> p_;
  std::vector<char32_t> t_;
  bool inPath_;
  std::vector<char> seen_;  // 0 not yet, 1 no, 2 yes
};

}  // namespace

bool GlobMatch(std::string_view pattern, std::string_view text, bool inPath) {
  return Matcher(pattern, text, inPath).Match(0, 0);
}

}  // namespace sfx::packer
