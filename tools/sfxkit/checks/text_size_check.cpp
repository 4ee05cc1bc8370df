/*
 * Measures a page text once and turns the result into findings for the build. Too many characters
 * is an error; an overlong line or a slow size is only a warning. The checks add to the same
 * findings, so one text can get both an error and a line warning.
 */
#include "text_size_check.h"

#include "text/shown_text_limits.h"

namespace sfx::packer {

void CheckShownTextSize(const std::string& path, const AnsiText& text, Findings& found) {
  const text::TextExtent e = text::MeasureText(text);
  const std::string n = std::to_string(e.characters);
  if (e.characters > text::kMaxShownTextCharacters) {
    found.errors.push_back(path + ": " + n + " characters; the installer shows at most " +
                           std::to_string(text::kMaxShownTextCharacters) + " in a page and would refuse it");
  }
  if (e.longestLine > text::kMaxShownLineCharacters) {
    found.warnings.push_back(path + ":" + std::to_string(e.longestLineAt) + ": a line of " +
                             std::to_string(e.longestLine) + " characters; the installer shows lines of at most " +
                             std::to_string(text::kMaxShownLineCharacters) +
                             " characters and breaks longer ones where it chooses: break it into lines yourself "
                             "to choose where");
  }
  // The slowness warning is held back unless the text fits, since a text that is refused never
  // gets as far as being slow.
  if (text::FitsShownText(e) && e.characters > text::kSlowShownTextCharacters) {
    found.warnings.push_back(path + ": " + n + " characters; the installer shows the first page at once, but above " +
                             std::to_string(text::kSlowShownTextCharacters) +
                             " the x86 installer needs more than a few seconds to take in the whole text");
  }
}

}  // namespace sfx::packer
