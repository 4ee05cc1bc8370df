// Arbitrary bytes as the texts the packer converts (publishers' UTF-8 files,
// names from archives in code page 936), as entry names for the rules that
// decide which names install, and as a page text for the copy the display
// box is given: no crash, the conversions agree, no shown line is too long.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/posix/posix_path.h"
#include "text/codepage.h"
#include "text_input.h"
#include "ui/long_lines.h"
#include "zip/entry_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto strict = sfx::text::Cp936ToUtf8(bytes);
  const std::string lossy = sfx::text::Cp936ToUtf8Lossy(bytes);
  // Where the strict conversion succeeds, the lossy one gives the same text.
  if (strict && *strict != lossy) __builtin_trap();
  // A refused text always says where it went wrong.
  for (const auto encoding : {sfx::packer::TextEncoding::kDetect, sfx::packer::TextEncoding::kUtf8,
                              sfx::packer::TextEncoding::kGbk, sfx::packer::TextEncoding::kUtf16Le}) {
    std::vector<std::string> errors, notes;
    sfx::packer::TextFileReading how;
    how.encoding = encoding;
    how.encodingOption = how.givenBy = "--licence-encoding";
    const auto converted = sfx::packer::TextFromFile("fuzz", bytes, how, &errors, &notes);
    if (!converted && errors.empty()) __builtin_trap();
  }
  std::vector<std::string> errors;
  if (!sfx::packer::TextFromOption("fuzz", bytes, &errors) && errors.empty()) __builtin_trap();
  // A name that passes both rules is one Windows creates under the target.
  if (!sfx::zip::EscapesTarget(bytes) && sfx::zip::WindowsNameProblem(bytes) == sfx::zip::NameProblem::kNone) {
    if (bytes.find(':') != std::string_view::npos) __builtin_trap();
  }
  const std::string folded = sfx::zip::FoldedName(bytes);
  if (folded.size() != bytes.size() || sfx::zip::FoldedName(folded) != folded) __builtin_trap();
  (void)sfx::host::posix::ToPosixPath(std::string(bytes));
  // Every line of the shown copy keeps to the limit (a surrogate pair is
  // one character), and a text that needs no break is not copied.
  std::u16string wide(size / 2, u'\0');
  if (!wide.empty()) std::memcpy(wide.data(), data, wide.size() * 2);
  const std::size_t limit = 1 + size % 61;
  const auto shown = sfx::ui::WithLongLinesBroken(std::u16string_view(wide), limit);
  const std::u16string& lines = shown ? *shown : wide;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == u'\r' && i + 1 < lines.size() && lines[i + 1] == u'\n') {
      characters = 0;
      ++i;
      continue;
    }
    if (lines[i] >= 0xDC00 && lines[i] <= 0xDFFF && i > 0 && lines[i - 1] >= 0xD800 && lines[i - 1] <= 0xDBFF) continue;
    if (++characters > limit && shown) __builtin_trap();
  }
  if (shown && shown->size() <= wide.size()) __builtin_trap();
  return 0;
}
