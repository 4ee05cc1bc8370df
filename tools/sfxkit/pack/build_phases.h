#pragma once
// The phases of `sfxkit build`, in the order Build runs them: read the
// options, read and check the package fields, check the payload, choose the
// stub, open a given ZIP, write every file, read each back and commit, and
// report. Each phase that can refuse returns kExitOk to go on, or the exit
// code of the refusal it has reported.
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "build_request.h"
#include "exit_codes.h"
#include "folder_zip.h"
#include "mapped_file.h"
#include "package/image_source.h"
#include "package/package_settings.h"
#include "package_output.h"
#include "prepack_checks.h"
#include "solid_section.h"

namespace sfx::packer {

// What `build` was asked for besides the package fields, read once from the
// request (command line and project file merged).
struct BuildOptions {
  std::string output;  // the installer; empty when only a block is written
  std::optional<std::string> blockOut;
  std::optional<std::string> zip;
  std::optional<std::string> dir;
  std::optional<std::string> stub;
  std::string arch;
  std::string level;
  std::vector<std::string> excludes;
  bool programElsewhere = false;
  bool solid = false;
  bool unshowablePictures = false;
  std::optional<std::time_t> epoch;
};

// The stub the installer starts with: the one given, the embedded one, or
// one found beside the packer. It must be a plain Windows executable built
// with this packer's salt.
struct Stub {
  MappedFile file;  // when it comes from a file
  ByteBuffer filled;  // a copy with the cover's web address written in
  ByteView bytes;
};

// What the writing phase leaves for the read-back and the report.
struct Written {
  std::vector<std::unique_ptr<AtomicFile>> files;  // the block first, then the installer
  std::unique_ptr<PackageOutput> zipped;           // when a folder was zipped
  AnsiText integrity;
  std::uint64_t packageSize = 0;
};

// Creates the folder `file` goes into; false with `error` when it cannot.
bool MakeParentFolder(const std::string& file, std::string* error);

// With `asked` (--warnings-as-errors), every warning becomes a refusal.
void WarningsAsErrors(bool asked, Findings& f);

// Every problem found so far, reported at once.
int RefuseAll(const Findings& f);

int ReadOptions(BuildRequest& r, BuildOptions* o);

// --solid: the folder zipped stored and encoded into `section`, which then
// stands for a given ZIP.
int MakeSolid(const BuildOptions& o, const package::PackageSettings& s, const std::vector<FolderEntry>& entries,
              SolidSection* section);

// No output may be a folder or one of the inputs (the project file too);
// nothing is read or written when one is.
int CheckOutputs(const BuildRequest& r, const BuildOptions& o);

// Texts, pictures, names: every field that needs no zipping, each checked
// as the installer will use it.
package::PackageSettings ReadFields(const BuildRequest& r, const BuildOptions& o, Findings& found);

// The software's files: a folder's entries to zip, or a ZIP checked entry
// by entry; either way the program targets must be among them.
std::vector<FolderEntry> CheckPayload(const BuildOptions& o, const package::PackageSettings& s, Findings& found);

int ChooseStub(const BuildOptions& o, Stub* stub);

// A ZIP given is checked whole before anything is written.
int OpenGivenZip(const BuildOptions& o, const package::PackageSettings& s,
                 std::unique_ptr<package::ImageSource>* zip);

// Every file asked for gets the same block in one pass, into temporary
// files that replace nothing yet.
int WriteFiles(const BuildOptions& o, const package::PackageSettings& s, ByteView stub,
               const std::vector<FolderEntry>& entries, package::ImageSource* givenZip, Written* w);

// Each file is read back as the installer reads it, and only then replaces
// anything.
int ReadBackAndCommit(const package::PackageSettings& s, package::ImageSource* givenZip,
                      const std::vector<FolderEntry>& entries, Written& w, bool solid = false);

void Report(const BuildOptions& o, ByteView stub, const Written& w);

}  // namespace sfx::packer
