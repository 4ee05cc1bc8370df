#include <errno.h>
#include <iconv.h>

#include <algorithm>

#include "text/codepage.h"
#include "text/cp936_character.h"
#include "text/cp936_private_use.h"
#include "text/utf8_character.h"

namespace sfx::text {
namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts everything or stops at the first bad sequence; with
  // `replacement`, puts it in place of each bad character and goes on.
  std::optional<std::string> Run(std::string_view in, std::size_t* badOffset, std::string_view replacement = {}) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // A converter serves many texts: each starts from the initial state.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buf[4096];
    while (left > 0) {
      char* dst = buf;
      std::size_t room = sizeof buf;
      const std::size_t rc = iconv(cd_, &src, &left, &dst, &room);
      out.append(buf, static_cast<std::size_t>(dst - buf));
      if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
        if (replacement.empty()) {
          if (badOffset) *badOffset = static_cast<std::size_t>(src - in.data());
          return std::nullopt;
        }
        // One bad character: a pair shaped like a two-byte character that
        // the code page leaves unassigned, or else the one byte.
        const std::size_t skip = Cp936CharacterLength(std::string_view(src, left), 0) == 2 ? 2 : 1;
        out.append(replacement);
        src += std::min(skip, left);
        left -= std::min(skip, left);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

 private:
  iconv_t cd_;
};

// Opening a converter costs more than converting a name, and the packer
// converts thousands of names: one of each direction per thread, kept.
Converter& ToCp936() {
  thread_local Converter converter("CP936", "UTF-8");
  return converter;
}

Converter& FromCp936() {
  thread_local Converter converter("UTF-8", "CP936");
  return converter;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
  } else {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
}

// iconv's code page 936 is Windows' but for the private-use characters:
// those are converted here, and the stretches between them by iconv.
std::optional<std::string> FromCp936Text(std::string_view cp936, std::string_view replacement) {
  std::string out;
  std::size_t from = 0;
  const auto flush = [&](std::size_t to) {
    if (to == from) return true;
    auto run = FromCp936().Run(cp936.substr(from, to - from), nullptr, replacement);
    if (run) out += *run;
    return run.has_value();
  };
  for (std::size_t i = 0; i < cp936.size();) {
    const std::size_t length = Cp936CharacterLength(cp936, i);
    if (length == 2) {
      const auto c = PrivateUseOfPair(static_cast<unsigned char>(cp936[i]), static_cast<unsigned char>(cp936[i + 1]));
      if (c) {
        if (!flush(i)) return std::nullopt;
        AppendUtf8(out, *c);
        from = i + 2;
      }
    }
    i += length == 0 ? 1 : length;
  }
  if (!flush(cp936.size())) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> Utf8ToCp936(std::string_view utf8, std::size_t* badOffset) {
  std::string out;
  std::size_t from = 0;
  const auto flush = [&](std::size_t to) {
    if (to == from) return true;
    std::size_t bad = 0;
    auto run = ToCp936().Run(utf8.substr(from, to - from), &bad);
    if (run) out += *run;
    else if (badOffset) *badOffset = from + bad;
    return run.has_value();
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Character c = Utf8CharacterAt(utf8, i);
    if (c.length == 0) break;  // iconv says where
    if (auto pair = PairOfPrivateUse(c.codePoint)) {
      if (!flush(i)) return std::nullopt;
      out += *pair;
      from = i + c.length;
    }
    i += c.length;
  }
  if (!flush(utf8.size())) return std::nullopt;
  return out;
}

std::optional<std::string> Cp936ToUtf8(std::string_view cp936) { return FromCp936Text(cp936, {}); }

std::string Cp936ToUtf8Lossy(std::string_view cp936) {
  return FromCp936Text(cp936, "\xEF\xBF\xBD").value_or(std::string());
}

}  // namespace sfx::text
