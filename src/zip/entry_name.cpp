/*
 * Decides whether an entry name may be installed and derives the forms it is compared in.
 * InstalledName turns the stored bytes into the code page 936 text the other functions expect;
 * PackedNameProblem adds a length limit to InstallerNameProblem, which asks EscapesTarget and then
 * WindowsNameProblem. The walks advance by whole characters, because the second byte of a two-byte
 * character can equal a backslash or an ASCII letter.
 */
#include "zip/entry_name.h"

#include <algorithm>
#include <array>

#include "text/ansi_text.h"
#include "text/codepage.h"
#include "zip/zip_format.h"

namespace sfx::zip {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Two dots followed by nothing but dots and spaces count, so "..", "... " and ".. ." match while
// "..a" does not.
bool IsParentReference(std::string_view component) {
  if (component.size() < 2 || component[0] != '.' || component[1] != '.') return false;
  for (const char c : component.substr(2)) {
    if (c != '.' && c != ' ') return false;
  }
  return true;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows opens these as devices in every folder, whatever the extension.
bool IsDeviceName(std::string_view component) {
  // Cutting at the first dot and then dropping spaces makes "nul .tar.gz" come down to "nul",
  // which matches once upper-cased.
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (const char c : base) upper += Upper(c);
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  if (std::find(kPlain.begin(), kPlain.end(), upper) != kPlain.end()) return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
         upper[3] <= '9';
}

// `component` must not be empty, since back() is called on it; WindowsNameProblem skips empty
// components before calling.
NameProblem ComponentProblem(std::string_view component) {
  if (component.back() == '.' || component.back() == ' ') return NameProblem::kDroppedEnding;
  if (IsDeviceName(component)) return NameProblem::kDeviceName;
  return NameProblem::kNone;
}

}  // namespace

bool EscapesTarget(std::string_view name) {
  if (name.empty()) return false;
  if (IsSeparator(name[0])) return true;
  // Whatever byte stands before the colon counts, not just a letter.
  if (name.size() > 1 && name[1] == ':') return true;
  std::size_t start = 0;
  // The loop also runs at i == size so that the last component, which no separator ends, is
  // tested. For "a/.." it tests "a" at 1, sets start to 2 and tests ".." at 4.
  for (std::size_t i = 0; i <= name.size();) {
    if (i == name.size() || IsSeparator(name[i])) {
      if (IsParentReference(name.substr(start, i - start))) return true;
      start = ++i;
    } else {
      i = text::NextCharacter(name, i);
    }
  }
  return false;
}

// The walk returns the first problem it reaches. A component's characters are checked before the
// component as a whole, so "con?" is reported for its "?", but "a./b?" for the dot that ends "a.".
NameProblem WindowsNameProblem(std::string_view name) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size();) {
    if (i == name.size() || IsSeparator(name[i])) {
      const std::string_view component = name.substr(start, i - start);
      // "." is the folder itself; climbing out is EscapesTarget's question.
      if (!component.empty() && component != "." && !IsParentReference(component)) {
        if (auto problem = ComponentProblem(component); problem != NameProblem::kNone) return problem;
      }
      start = ++i;
      continue;
    }
    const std::size_t length = text::Cp936CharacterLength(name, i);
    if (length == 0) return NameProblem::kNotCp936;
    const auto c = static_cast<unsigned char>(name[i]);
    // Windows reads 0x80 alone as the euro sign, while the installer's own
    // walks take it and the byte after it as one character: safe only when
    // that byte is neither a separator nor the start of a character.
    if (c == 0x80 && i + 1 < name.size() && (IsSeparator(name[i + 1]) || text::IsLeadByte(name[i + 1])))
      return NameProblem::kEuroPairing;
    if (c < 0x20 || std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
      return NameProblem::kForbiddenCharacter;
    i += length;
  }
  return NameProblem::kNone;
}

std::string_view WindowsNameText(NameProblem problem) {
  switch (problem) {
    case NameProblem::kNotCp936:
      return "it is not a code page 936 text";
    case NameProblem::kEuroPairing:
      return "it has the euro sign before a separator or a Chinese character, which the installer would read as "
             "one character with it";
    case NameProblem::kForbiddenCharacter:
      return "it has a character Windows does not allow in names";
    case NameProblem::kDeviceName:
      return "a part of it is a device name on Windows";
    case NameProblem::kDroppedEnding:
      return "a part of it ends in a dot or a space, which Windows drops";
    default:
      return {};
  }
}

std::optional<std::string> InstalledName(ByteView stored, std::uint16_t flags) {
  // Without a zero byte find gives npos and substr keeps the whole name.
  std::string name(stored.substr(0, stored.find('\0')));
  // Windows would show UTF-8 bytes as code page 936 and create files under
  // garbled names.
  if (flags & kFlagUtf8Name) return text::Utf8ToCp936(name);
  return name;
}

NameProblem InstallerNameProblem(std::string_view name) {
  // This order matters: both later checks accept an empty name, and WindowsNameProblem passes over
  // ".." components, so it can't stand in for EscapesTarget.
  if (name.empty()) return NameProblem::kEmpty;
  if (EscapesTarget(name)) return NameProblem::kClimbsOut;
  return WindowsNameProblem(name);
}

NameProblem PackedNameProblem(std::string_view name) {
  // The limit counts bytes, not characters: 259 pass, 260 are refused.
  if (name.size() > kMaxNameBytes) return NameProblem::kTooLong;
  return InstallerNameProblem(name);
}

std::string DescribeNameProblem(NameProblem problem) {
  switch (problem) {
    case NameProblem::kNone:
      return {};
    case NameProblem::kEmpty:
      return "its name is empty";
    case NameProblem::kTooLong:
      return "its name is longer than " + std::to_string(kMaxNameBytes) + " bytes, more than a Windows path holds";
    case NameProblem::kClimbsOut:
      return "its name climbs out of the target folder";
    default:
      return "Windows cannot create it under this name: " + std::string(WindowsNameText(problem));
  }
}

// The key is as long as the name: "dir/a.txt" becomes "DIR\A.TXT", and two-byte characters are
// copied untouched.
std::string FoldedName(std::string_view name) {
  std::string folded;
  folded.reserve(name.size());
  // Windows compares the names it has converted: the euro sign is one byte
  // to it, so a letter after it folds.
  for (std::size_t i = 0, next; i < name.size(); i = next) {
    next = text::NextConvertedCharacter(name, i);
    if (next - i == 2) {
      folded.append(name, i, 2);
    } else {
      folded += name[i] == '/' ? '\\' : Upper(name[i]);
    }
  }
  return folded;
}

// `last` is overwritten at each character, so only the final one decides; an empty name gives
// false.
bool NamesFolder(std::string_view name) {
  bool last = false;
  for (std::size_t i = 0; i < name.size();) {
    last = IsSeparator(name[i]);
    i = text::NextCharacter(name, i);
  }
  return last;
}

}  // namespace sfx::zip
