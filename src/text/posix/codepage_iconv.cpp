#include <errno.h>
#include <iconv.h>

#include <algorithm>

#include "text/codepage.h"
#include "text/cp936_character.h"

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

}  // namespace

std::optional<std::string> Utf8ToCp936(std::string_view utf8, std::size_t* badOffset) {
  return ToCp936().Run(utf8, badOffset);
}

std::optional<std::string> Cp936ToUtf8(std::string_view cp936) { return FromCp936().Run(cp936, nullptr); }

std::string Cp936ToUtf8Lossy(std::string_view cp936) {
  return FromCp936().Run(cp936, nullptr, "\xEF\xBF\xBD").value_or(std::string());
}

}  // namespace sfx::text
