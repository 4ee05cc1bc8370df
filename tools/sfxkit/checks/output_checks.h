#pragma once
// Keeping what the packer writes off the publisher's own files: an output
// never replaces one of its inputs, and an earlier output lying in the
// folder being packed is never packed again.
#include <optional>
#include <string>
#include <vector>

#include "failure.h"
#include "folder_zip.h"
#include "prepack_checks.h"

namespace sfx::packer {

// An input the command reads: how it was given ("--licence") and its path.
struct NamedInput {
  std::string option;
  std::string path;
};

// Refuses an output (given with `option`) that names a folder, or that is
// the same file as one of `inputs` however either is spelled; `example`
// is a file name to suggest inside the folder.
std::optional<Failure> CheckOutput(const std::string& output, const std::string& option,
                                   const std::vector<NamedInput>& inputs, const std::string& example);

// Takes the outputs out of a folder's payload, and the folders left empty
// by that: an installer written into the folder it packs would otherwise
// ship itself, and each rebuild the one before. Only a file that holds a
// package (an earlier output) is left out, with a note; any other payload
// file an output would replace is refused.
void LeaveOutputsOut(const std::vector<std::string>& outputs, std::vector<FolderEntry>& entries, Findings& found);

// Names in a warning each payload file that is itself an installer made
// by sfxkit (an earlier output packed by mistake, under another name than
// this build's output): it would ship inside the new one.
void WarnOfInstallersInPayload(const std::vector<FolderEntry>& entries, Findings& found);

// The payload file whose name or bytes hold a package tag (what makes the
// installer misread its package), as the archive names it; empty for none.
std::string PayloadFileHoldingTag(const std::vector<FolderEntry>& entries);

}  // namespace sfx::packer
