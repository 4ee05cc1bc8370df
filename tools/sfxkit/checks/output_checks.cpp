/*
 * Compares outputs with inputs and payload entries by file identity instead of by path text, so
 * two spellings of one file count as the same. An output that does not exist yet has no identity
 * and passes. LeaveOutputsOut changes the entry list, while the two payload scans only read it;
 * run it before WarnOfInstallersInPayload, or an earlier output about to be dropped is warned of
 * as well.
 */
#include "output_checks.h"

#include <algorithm>

#include "console.h"
#include "file_access.h"
#include "installer_file.h"
#include "mapped_file.h"
#include "package/package_tag_list.h"
#include "text/codepage.h"
#include "utf8_path.h"

namespace sfx::packer {
namespace {

// Folds ASCII letters by hand, so the result does not depend on the locale: "SETUP.EXE" matches,
// and a name shorter than four bytes does not.
bool EndsInExe(const AnsiText& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".exe";
}

// A file that cannot be opened counts as holding no package, and the reason is discarded.
bool HoldsPackage(const std::string& path) {
  Failure ignored;
  const auto installer = OpenInstaller(path, &ignored);
  return installer && installer->found;
}

// Folder entries with nothing left below them, deepest first, after
// `removed` went.
void DropEmptiedFolders(const AnsiText& removed, std::vector<FolderEntry>& entries) {
  // For "a/b/x.exe" this tries "a/b/" and then "a/". Going upwards matters: "a/" can be found
  // empty only after the entry "a/b/" has been erased. The slash > 0 test keeps slash - 1 from
  // wrapping.
  for (std::size_t slash = removed.rfind('/'); slash != AnsiText::npos && slash > 0;
       slash = removed.rfind('/', slash - 1)) {
    const AnsiText folder = removed.substr(0, slash + 1);
    // Only names longer than the folder's count, so its own entry does not keep it alive.
    const bool holds = std::any_of(entries.begin(), entries.end(), [&](const FolderEntry& e) {
      return e.name.size() > folder.size() && e.name.compare(0, folder.size(), folder) == 0;
    });
    // Whatever lies below this folder lies below its parents too, so the walk can end here.
    if (holds) return;
    std::erase_if(entries, [&](const FolderEntry& e) { return e.folder && e.name == folder; });
  }
}

}  // namespace

std::optional<Failure> CheckOutput(const std::string& output, const std::string& option,
                                   const std::vector<NamedInput>& inputs, const std::string& example) {
  if (const auto facts = LookAt(output); facts && facts->kind == FileKind::kFolder) {
    std::string folder = output;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return Failure::BadInput(option + " " + output + ": is a folder; name the file to write, e.g. " +
                                 Utf8FromPath(PathFromUtf8(folder) / PathFromUtf8(example)),
                             output);
  }
  const auto written = IdentityOf(output);
  if (!written) return std::nullopt;
  for (const NamedInput& input : inputs) {
    // An input without an identity compares unequal, since `written` is known to hold a value
    // here.
    if (IdentityOf(input.path) == written)
      return Failure::BadInput(option + " " + output + " is the file given with " + input.option + " (" + input.path +
                                   "); writing it would destroy that input. Name another output",
                               output);
  }
  return std::nullopt;
}

void LeaveOutputsOut(const std::vector<std::string>& outputs, std::vector<FolderEntry>& entries, Findings& found) {
  for (const std::string& output : outputs) {
    const auto written = IdentityOf(output);
    const auto facts = LookAt(output);
    if (!written || !facts) continue;
    // Sizes first: only a file of the output's size can be it.
    const auto at = std::find_if(entries.begin(), entries.end(), [&](const FolderEntry& e) {
      return !e.folder && e.size == facts->size && IdentityOf(e.path) == written;
    });
    // The usual case of an output outside the folder: no entry is the same file.
    if (at == entries.end()) continue;
    const std::string name = text::Cp936ToUtf8Lossy(at->name);
    // The entry stays in the list and the loop goes on, so one run reports this problem for every
    // output that has it.
    if (!HoldsPackage(output)) {
      found.errors.push_back(output + " is the payload file '" + name +
                             "' of the folder being packed; writing the installer there would destroy it. Name "
                             "an output outside the folder, or another name");
      continue;
    }
    // Copied before the erase, which invalidates `at` and the name it refers to; the folder
    // clean-up still needs that name.
    const AnsiText removed = at->name;
    entries.erase(at);
    DropEmptiedFolders(removed, entries);
    Notice("left '" + name + "' out of the payload: it is this build's output, an installer made earlier");
  }
}

void WarnOfInstallersInPayload(const std::vector<FolderEntry>& entries, Findings& found) {
  // Only programs are opened: an installer is one, and a large payload
  // holds thousands of files that are not.
  for (const FolderEntry& e : entries) {
    // The cheap tests come first, so a file is opened only when its name ends in .exe. The entry
    // stays in the payload; only a warning is added.
    if (e.folder || !EndsInExe(e.name) || !HoldsPackage(e.path)) continue;
    const std::string name = text::Cp936ToUtf8Lossy(e.name);
    found.warnings.push_back(e.path + " is an installer made by sfxkit, and would be packed into this one as '" +
                             name + "' (an earlier output?); keep outputs outside the folder, or leave it out with "
                             "--exclude '" + name + "'");
  }
}

// Returns the first match in entry order. A folder has no bytes to map, so only its name is
// searched, and the same goes for a file that could not be mapped.
std::string PayloadFileHoldingTag(const std::vector<FolderEntry>& entries) {
  for (const FolderEntry& e : entries) {
    Failure ignored;
    const MappedFile file = e.folder ? MappedFile() : MappedFile::Open(e.path, &ignored);
    for (std::string_view tag : package::tags::kAll) {
      if (e.name.find(tag) != AnsiText::npos || (file.ok() && file.bytes().find(tag) != ByteView::npos))
        return text::Cp936ToUtf8Lossy(e.name);
    }
  }
  return {};
}

}  // namespace sfx::packer
