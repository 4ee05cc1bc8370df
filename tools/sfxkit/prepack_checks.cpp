/*
 * Examines the user's names, pictures and archive before anything is packed. Most checks add to
 * Findings and carry on, so that one run reports several problems; CheckSoftwareName returns its
 * single reason instead. ArchiveNames lists the entries in code page 936, and CheckProgramTargets
 * looks in that list for the program to run and the shortcut's target. Text in code page 936 is
 * walked character by character, because the second byte of a character can equal an ASCII sign
 * such as the backslash.
 */
#include "prepack_checks.h"

#include "file_access.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <set>

#include "host/program_command.h"
#include "picture_size.h"
#include "text/codepage.h"
#include "text/cp936_character.h"
#include "text/utf8_character.h"
#include "ui/cover_picture.h"
#include "ui/decode_picture.h"
#include "ui/picture_decoders.h"
#include "unzip/entry_name.h"
#include "zip_file_io.h"

namespace sfx::packer {
namespace {

// Bit 11 of a ZIP entry's flags, value 2048, says that its name is UTF-8.
constexpr unsigned long kUtf8NameFlag = 1u << 11;

// Plain ASCII is valid UTF-8 too, but reads the same in code page 936; only a name with a byte of
// 0x80 or above can come out garbled, hence the second test.
bool HasMultiByteUtf8(std::string_view s) {
  return text::IsUtf8Text(s) && std::any_of(s.begin(), s.end(), text::IsLeadByte);
}

}  // namespace

std::string CheckSoftwareName(const AnsiText& name) {
  if (name.empty()) return "the software name is empty";
  // The name becomes a folder, a file and a shortcut name on Windows: the
  // extractor's own rule for names decides, one component, no separators.
  for (std::size_t i = 0; i < name.size(); i = text::NextCharacter(name, i)) {
    // `i` stands on the start of a character here, so a second byte of 0x5C is not taken for a
    // backslash.
    const char c = name[i];
    if (c == '\\' || c == '/')
      return std::string("the software name contains '") + c + "', which Windows does not allow in file names";
  }
  // Without separators "." and ".." are still possible, and would mean the target folder itself or
  // its parent.
  if (name == "." || name == ".." || unzip::EscapesTarget(name))
    return "the software name '" + text::Cp936ToUtf8Lossy(name) + "' names no folder of its own";
  if (auto problem = unzip::WindowsNameProblem(name); !problem.empty())
    return "the software name '" + text::Cp936ToUtf8Lossy(name) + "' cannot be a Windows folder name: " +
           std::string(problem);
  return {};
}

// Both widths must decode. The first failure ends the check, so a damaged file is reported once
// and not once per size.
void CheckIcon(const std::string& path, ByteView bytes, Findings& findings) {
  for (const int width : {ui::kLargeIconWidth, ui::kSmallIconWidth}) {
    if (!ui::DecodeIconFile(bytes, width)) {
      findings.errors.push_back(path + ": gives the installer no " + (width == ui::kLargeIconWidth ? "large" : "small") +
                                " icon (an .ico file whose images are undamaged is needed)");
      return;
    }
  }
}

void CheckCover(const std::string& path, ByteView bytes, Findings& findings) {
  const auto picture = ui::DecodePicture(bytes);
  // The claimed size is read only when decoding failed, to tell a picture that is too large from
  // one that is damaged.
  const auto claimed = picture ? std::nullopt : ClaimedPictureSize(bytes);
  // Claims of zero or less say nothing useful and fall through to the general message below.
  if (claimed && claimed->width > 0 && claimed->height > 0 && !ui::AcceptableSize(claimed->width, claimed->height)) {
    findings.errors.push_back(path + ": is " + std::to_string(claimed->width) + " x " +
                              std::to_string(claimed->height) + ", too large for the installer to show (at most " +
                              std::to_string(ui::kMaxPicturePixels) + " pixels, " + std::to_string(ui::kMaxPictureSide) +
                              " on a side); make it 94 x 300");
    return;
  }
  if (!picture) {
    findings.errors.push_back(path +
                              ": not a picture the installer can show (BMP, JPEG, PNG, GIF, ICO, CUR or PCX, undamaged)");
    return;
  }
  if (picture->width == ui::kCoverWidth && picture->height == ui::kCoverHeight) return;
  std::string how;
  // Both parts can apply: a picture of 80 x 400 is too narrow and too tall, so it is repeated to
  // fill and also cut.
  if (picture->width < ui::kCoverWidth || picture->height < ui::kCoverHeight) how = "repeated from the top-left corner to fill";
  if (picture->width > ui::kCoverWidth || picture->height > ui::kCoverHeight)
    how += std::string(how.empty() ? "" : " and ") + "cut at the right and bottom edges of";
  findings.warnings.push_back(path + ": is " + std::to_string(picture->width) + " x " + std::to_string(picture->height) +
                              ", not 94 x 300; the installer shows it unscaled, " + how +
                              " its 94 x 300 canvas (see it with sfxkit preview --cover)");
}

// Trims blanks and tabs and drops empty items: " a.exe, ,b.exe " becomes "a.exe,b.exe". A bad item
// adds an error but stays in the result, so the caller must look at the findings before using the
// list.
AnsiText TidyProcessList(const AnsiText& list, Findings& findings) {
  AnsiText tidy;
  for (AnsiText item : text::Split(list, ",")) {
    const std::size_t first = item.find_first_not_of(" \t");
    if (first == AnsiText::npos) continue;
    // The item has at least one other character by now, so find_last_not_of cannot fail.
    item = item.substr(first, item.find_last_not_of(" \t") - first + 1);
    const std::string shown = text::Cp936ToUtf8Lossy(item);
    bool separator = false;
    for (std::size_t i = 0; i < item.size(); i = text::NextCharacter(item, i))
      separator = separator || item[i] == '\\' || item[i] == '/';
    if (separator)
      findings.errors.push_back("--kill '" + shown + "' is a path; give the program's file name alone");
    else if (auto problem = unzip::WindowsNameProblem(item); !problem.empty())
      findings.errors.push_back("--kill '" + shown + "' is not a file name: " + std::string(problem));
    tidy += (tidy.empty() ? "" : ",") + item;
  }
  return tidy;
}

// Returns the names read so far when the listing breaks off, without a finding of its own.
std::vector<AnsiText> ArchiveNames(const std::string& zipPath, Findings& findings) {
  std::vector<AnsiText> names;
  zlib_filefunc64_def io = ZipFileFunctions();
  unzFile zip = unzOpen2_64(zipPath.c_str(), &io);
  if (!zip) return names;  // the archive check says why
  for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char raw[1024];
    if (unzGetCurrentFileInfo64(zip, &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    // size_filename is the name's full length even when it exceeds the buffer, and a name that
    // fills the buffer has no closing zero; so the length is given and capped at 1024.
    const std::string name(raw, std::min<std::size_t>(info.size_filename, sizeof raw));
    if (info.flag & kUtf8NameFlag) {
      // A name with no form in code page 936 is kept in its UTF-8 bytes rather than dropped.
      names.push_back(text::Utf8ToCp936(name).value_or(name));
      continue;
    }
    // Such a name is added to the list in spite of the error.
    if (HasMultiByteUtf8(name)) {
      findings.errors.push_back(
          zipPath + ": entry '" + name +
          "' has a UTF-8 name but the archive does not say so (Linux's zip writes such archives); the installer "
          "would make a garbled file name of it. Build from the folder with --dir instead, or make the ZIP with "
          "names in code page 936 or with the UTF-8 flag");
    }
    names.push_back(name);
  }
  unzClose(zip);
  return names;
}

// `names` are the entries as ArchiveNames gives them. Entries and paths both pass through
// FoldedName, so they are compared in the same form; folders are left out, as they cannot be
// started.
void CheckProgramTargets(const std::vector<AnsiText>& names, const AnsiText& run, const AnsiText& shortcut,
                         const AnsiText& softwareName, bool elsewhere, Findings& findings) {
  std::set<AnsiText> files;
  for (const auto& n : names)
    if (!unzip::NamesFolder(n)) files.insert(unzip::FoldedName(n));
  const auto isFile = [&](const AnsiText& path) { return files.count(unzip::FoldedName(path)) > 0; };
  // Appended piece by piece: gcc 12 warns falsely about "'" + text + "'".
  const auto shown = [](const AnsiText& t) {
    std::string quoted = "'";
    quoted += text::Cp936ToUtf8Lossy(t);
    quoted += '\'';
    return quoted;
  };
  // Arguments start at the blank that ends the program.
  const auto shownArguments = [&](const AnsiText& t) {
    // For a text of blanks alone the search gives npos, which substr would reject with an
    // exception; the cap turns it into an empty text. " /s" is shown as '/s'.
    return shown(t.substr(std::min(t.find_first_not_of(' '), t.size())));
  };
  // The same finding is an error by default and a warning once the user has said that the program
  // is elsewhere.
  const auto missing = [&](const std::string& message) {
    if (elsewhere)
      findings.warnings.push_back(message + " (--program-elsewhere: it must already be on the user's machine)");
    else
      findings.errors.push_back(message + "; fix the path, or pass --program-elsewhere if it is already on the "
                                          "user's machine");
  };

  // The installer starts the target folder followed by this text, cutting
  // the program off its arguments by the files that are there.
  if (!run.empty() && run.front() == '"') {
    findings.errors.push_back("the program to run (--run) " + shown(run) +
                              " starts with a quote, but the installer puts the target folder in front of it, so "
                              "nothing would start; write it without quotes: the installer takes as the program "
                              "the longest part before a blank that names an .exe file, and the rest as its "
                              "arguments");
  } else if (!run.empty()) {
    // The split asks isFile, so where the program ends depends on the archive's names and not on
    // the text alone.
    const host::ProgramCommand command = host::SplitProgramCommand(run, isFile);
    if (!command.found)
      missing("the program to run (--run) " + shown(command.program) + " is not a file of the archive" +
              (command.arguments.empty() ? "" : " (its arguments: " + shownArguments(command.arguments) + ")"));
  }

  // The installer always makes a shortcut; an empty target field means
  // NAME\NAME.exe. The "|" is looked for at character starts only.
  std::size_t bar = 0;
  while (bar < shortcut.size() && shortcut[bar] != '|') bar += text::IsLeadByte(shortcut[bar]) ? 2 : 1;
  // Without a bar the whole field is the target. "App\App.exe|My App" gives "App\App.exe", and
  // "|My App" an empty target. A lone lead byte at the end may carry `bar` one past the size,
  // which substr's count allows.
  AnsiText target = shortcut.substr(0, bar);
  // The name "Tool" gives Tool\Tool.exe. If that is absent it is a warning with or without
  // --program-elsewhere, since the user did not ask for this target. With no name there is no
  // default to test.
  if (target.empty()) {
    if (softwareName.empty()) return;
    target = softwareName + "\\" + softwareName + ".exe";
    if (!isFile(target))
      findings.warnings.push_back("the shortcut's default target " + shown(target) +
                                  " is not a file of the archive; the desktop shortcut would lead nowhere (name its "
                                  "target with --shortcut)");
    return;
  }
  // A shortcut is made to the whole field as one path: it carries no
  // arguments, and no ".exe" is implied.
  if (isFile(target)) return;
  std::string message = "the shortcut target (--shortcut) " + shown(target) + " is not a file of the archive";
  // The field has already failed as a whole; the split serves the message only, to show when the
  // path would be found but for the arguments after it.
  const host::ProgramCommand command = host::SplitProgramCommand(target, isFile);
  if (command.found && !command.arguments.empty())
    message += "; a desktop shortcut takes no arguments: the installer points it at the whole field as one path "
               "(" + shown(command.program) + " is in the archive; leave out " + shownArguments(command.arguments) +
               ")";
  missing(message);
}

}  // namespace sfx::packer
