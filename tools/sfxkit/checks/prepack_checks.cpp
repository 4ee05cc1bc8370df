#include "prepack_checks.h"

#include "file_access.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <set>

#include "host/program_command.h"
#include "near_name.h"
#include "picture_size.h"
#include "repeated_problem.h"
#include "text/codepage.h"
#include "text/cp936_character.h"
#include "text/utf8_character.h"
#include "ui/cover_picture.h"
#include "ui/decode_picture.h"
#include "ui/picture_decoders.h"
#include "zip/entry_name.h"
#include "zip/zip_format.h"
#include "opened_zip.h"

namespace sfx::packer {
namespace {

// A drive, a root or a network share: the installer would put the
// install folder in front of it all the same.
bool IsAbsolute(const AnsiText& path) {
  return (!path.empty() && (path[0] == '\\' || path[0] == '/')) ||
         (path.size() > 1 && path[1] == ':' && !text::IsLeadByte(path[0]));
}

bool HasControlCharacter(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// "a.exe b.exe": a blank after a name that ends in ".exe" before more.
bool LooksLikeSeveralPrograms(const AnsiText& item) {
  for (std::size_t blank = item.find(' '); blank != AnsiText::npos; blank = item.find(' ', blank + 1)) {
    if (blank < 4) continue;
    std::string end = item.substr(blank - 4, 4);
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (end == ".exe" && item.find_first_not_of(' ', blank) != AnsiText::npos) return true;
  }
  return false;
}

bool HasMultiByteUtf8(std::string_view s) {
  return text::IsUtf8Text(s) && std::any_of(s.begin(), s.end(), text::IsLeadByte);
}

}  // namespace

std::string CheckSoftwareName(const AnsiText& name) {
  if (name.empty()) return "the software name is empty";
  // The name becomes a folder, a file and a shortcut name on Windows: the
  // extractor's own rule for names decides, one component, no separators.
  for (std::size_t i = 0; i < name.size(); i = text::NextCharacter(name, i)) {
    const char c = name[i];
    if (c == '\\' || c == '/')
      return std::string("the software name contains '") + c + "', which Windows does not allow in file names";
  }
  if (name == "." || name == ".." || zip::EscapesTarget(name))
    return "the software name '" + text::Cp936ToUtf8Lossy(name) + "' names no folder of its own";
  if (auto problem = zip::WindowsNameProblem(name); problem != zip::NameProblem::kNone)
    return "the software name '" + text::Cp936ToUtf8Lossy(name) + "' cannot be a Windows folder name: " +
           std::string(zip::WindowsNameText(problem));
  return {};
}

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
  const auto claimed = picture ? std::nullopt : ClaimedPictureSize(bytes);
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
  if (picture->width < ui::kCoverWidth || picture->height < ui::kCoverHeight) how = "repeated from the top-left corner to fill";
  if (picture->width > ui::kCoverWidth || picture->height > ui::kCoverHeight)
    how += std::string(how.empty() ? "" : " and ") + "cut at the right and bottom edges of";
  findings.warnings.push_back(path + ": is " + std::to_string(picture->width) + " x " + std::to_string(picture->height) +
                              ", not 94 x 300; the installer shows it unscaled, " + how +
                              " its 94 x 300 canvas (see it with sfxkit preview --cover)");
}

AnsiText TidyProcessList(const AnsiText& list, Findings& findings) {
  AnsiText tidy;
  std::vector<std::string> read;
  bool doubtful = false;
  for (AnsiText item : text::Split(list, ",")) {
    const std::size_t first = item.find_first_not_of(" \t");
    if (first == AnsiText::npos) continue;
    item = item.substr(first, item.find_last_not_of(" \t") - first + 1);
    const std::string shown = text::Cp936ToUtf8Lossy(item);
    read.push_back("'" + shown + "'");
    bool separator = false;
    for (std::size_t i = 0; i < item.size(); i = text::NextCharacter(item, i))
      separator = separator || item[i] == '\\' || item[i] == '/';
    // A ';' or a blank before another ".exe" separates nothing to the
    // installer: it ends one program of that whole name.
    doubtful = doubtful || item.find(';') != AnsiText::npos || LooksLikeSeveralPrograms(item);
    if (separator)
      findings.errors.push_back("--kill '" + shown + "' is a path; give the program's file name alone");
    else if (HasControlCharacter(item))
      continue;  // said already, with the way out
    else if (auto problem = zip::WindowsNameProblem(item); problem != zip::NameProblem::kNone)
      findings.errors.push_back("--kill '" + shown +
                                "' is not a file name: " + std::string(zip::WindowsNameText(problem)));
    tidy += (tidy.empty() ? "" : ",") + item;
  }
  if (doubtful) {
    std::string names;
    for (const auto& r : read) names += (names.empty() ? "" : ", ") + r;
    findings.warnings.push_back("--kill is read as " + std::to_string(read.size()) +
                                (read.size() == 1 ? " program: " : " programs: ") + names +
                                "; the installer separates names at ',' only (a ';' or a blank is part of a name): "
                                "write 'a.exe,b.exe' for two");
  }
  return tidy;
}

bool CheckPathCharacters(const std::string& option, const std::string& value, Findings& findings) {
  if (!HasControlCharacter(value)) return true;
  // What was most likely typed: the escapes TOML took in double quotes.
  std::string typed, which;
  for (const char c : value) {
    const char* escape = nullptr;
    const char* name = nullptr;
    switch (c) {
      case '\t': escape = "\\t", name = "a tab"; break;
      case '\b': escape = "\\b", name = "a backspace"; break;
      case '\n': escape = "\\n", name = "a line break"; break;
      case '\f': escape = "\\f", name = "a form feed"; break;
      case '\r': escape = "\\r", name = "a carriage return"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) escape = "?", name = "a control character";
    }
    typed += escape ? escape : std::string(1, c);
    if (name && which.find(name) == std::string::npos) which += std::string(which.empty() ? "" : ", ") + name;
  }
  findings.errors.push_back("--" + option + " '" + typed + "' holds control characters (" + which +
                            "), as a backslash makes them in a TOML string in double quotes (\"\\t\" is a tab); "
                            "write Windows paths in single quotes, where a backslash is a backslash: " + option +
                            " = '" + typed + "'");
  return false;
}

std::vector<AnsiText> ArchiveNames(const std::string& zipPath, Findings& findings) {
  std::vector<AnsiText> names;
  Failure unreadable;
  const auto opened = OpenedZip::Open(zipPath, &unreadable);
  unzFile zip = opened ? opened->get() : nullptr;
  if (!zip) return names;  // the archive check says why
  // Linux's zip writes every name so: one line for all of them.
  RepeatedProblem unflagged(
      "entries have UTF-8 names but the archive does not say so (Linux's zip writes such archives)",
      "the installer would make garbled file names of such names. Build from the folder with --dir instead, or make "
      "the ZIP with names in code page 936 or with the UTF-8 flag");
  for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char raw[1024];
    if (unzGetCurrentFileInfo64(zip, &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    // The name the installer will extract, cut at a zero byte as it is.
    const ByteView stored(raw, std::min<std::size_t>(info.size_filename, sizeof raw));
    const std::string name(stored.substr(0, stored.find('\0')));
    if (info.flag & zip::kFlagUtf8Name) {
      names.push_back(zip::InstalledName(stored, zip::kFlagUtf8Name).value_or(name));
      continue;
    }
    if (HasMultiByteUtf8(name))
      unflagged.Add("'" + name + "'", "entry '" + name +
                                          "' has a UTF-8 name but the archive does not say so (Linux's zip writes "
                                          "such archives); the installer would make a garbled file name of it. "
                                          "Build from the folder with --dir instead, or make the ZIP with names in "
                                          "code page 936 or with the UTF-8 flag");
    names.push_back(name);
  }
  if (unflagged.count()) findings.errors.push_back(unflagged.Line(zipPath));
  return names;
}

void CheckProgramTargets(const std::vector<AnsiText>& names, const AnsiText& run, const AnsiText& shortcut,
                         const AnsiText& softwareName, bool elsewhere, Findings& findings) {
  std::set<AnsiText> files;
  for (const auto& n : names)
    if (!zip::NamesFolder(n)) files.insert(zip::FoldedName(n));
  const auto isFile = [&](const AnsiText& path) { return files.count(zip::FoldedName(path)) > 0; };
  // Appended piece by piece: gcc 12 warns falsely about "'" + text + "'".
  const auto shown = [](const AnsiText& t) {
    std::string quoted = "'";
    quoted += text::Cp936ToUtf8Lossy(t);
    quoted += '\'';
    return quoted;
  };
  // Arguments start at the blank that ends the program.
  const auto shownArguments = [&](const AnsiText& t) {
    return shown(t.substr(std::min(t.find_first_not_of(' '), t.size())));
  };
  // Archive files as a publisher writes them, for suggestions.
  std::vector<std::string> shownFiles;
  for (const auto& n : names) {
    if (zip::NamesFolder(n)) continue;
    std::string windows = text::Cp936ToUtf8Lossy(n);
    std::replace(windows.begin(), windows.end(), '/', '\\');
    shownFiles.push_back(std::move(windows));
  }
  // The archive's file that `path` most likely means: one whose whole path
  // ends it (an absolute path to where it was installed once), else one a
  // few letters off.
  const auto nearest = [&](const AnsiText& path) {
    const std::string typed = text::Cp936ToUtf8Lossy(zip::FoldedName(path));
    for (const auto& file : shownFiles) {
      const std::string folded = text::Cp936ToUtf8Lossy(zip::FoldedName(text::Utf8ToCp936(file).value_or(file)));
      if (typed.size() > folded.size() && typed.ends_with(folded) && typed[typed.size() - folded.size() - 1] == '\\')
        return file;
    }
    return NearestName(text::Cp936ToUtf8Lossy(path), shownFiles);
  };
  const auto missing = [&](const AnsiText& program, const std::string& message) {
    const std::string near = nearest(program);
    const std::string suggestion = near.empty() ? "" : "; did you mean '" + near + "'?";
    // The installer puts the install folder in front of every path: one
    // that is absolute names nothing, wherever the program is.
    if (IsAbsolute(program)) {
      findings.errors.push_back(message + ": paths are relative to the install folder, which the installer puts in "
                                          "front of them, so this one names nothing" + suggestion);
      return;
    }
    if (elsewhere)
      findings.warnings.push_back(message + suggestion +
                                  " (--program-elsewhere: it must already be on the user's machine)");
    else
      findings.errors.push_back(message + suggestion +
                                "; fix the path, or pass --program-elsewhere if it is already on the user's machine");
  };

  // The installer starts the target folder followed by this text, cutting
  // the program off its arguments by the files that are there.
  if (!run.empty() && run.front() == '"') {
    findings.errors.push_back("the program to run (--run) " + shown(run) +
                              " starts with a quote, but the installer puts the target folder in front of it, so "
                              "nothing would start; write it without quotes: the installer takes as the program "
                              "the longest part before a blank that names an .exe file, and the rest as its "
                              "arguments");
  } else if (!run.empty() && !HasControlCharacter(run)) {
    const host::ProgramCommand command = host::SplitProgramCommand(run, isFile);
    if (!command.found)
      missing(command.program, "the program to run (--run) " + shown(command.program) +
                                   " is not a file of the archive" +
                                   (command.arguments.empty() ? ""
                                                              : " (its arguments: " +
                                                                    shownArguments(command.arguments) + ")"));
  }

  // The installer always makes a shortcut; an empty target field means
  // NAME\NAME.exe. The "|" is looked for at character starts only.
  std::size_t bar = 0;
  while (bar < shortcut.size() && shortcut[bar] != '|') bar = text::NextCharacter(shortcut, bar);
  AnsiText target = shortcut.substr(0, bar);
  if (HasControlCharacter(target)) return;  // said already, with the way out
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
  const host::ProgramCommand command = host::SplitProgramCommand(target, isFile);
  if (command.found && !command.arguments.empty())
    message += "; a desktop shortcut takes no arguments: the installer points it at the whole field as one path "
               "(" + shown(command.program) + " is in the archive; leave out " + shownArguments(command.arguments) +
               ")";
  missing(target, message);
}

}  // namespace sfx::packer
