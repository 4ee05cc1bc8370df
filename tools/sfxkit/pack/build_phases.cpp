#include "build_phases.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "archive_check.h"
#include "console.h"
#include "embedded_stubs.h"
#include "file_access.h"
#include "image_file.h"
#include "package/image_reader.h"
#include "package/overlay_locator.h"
#include "package/package_fields.h"
#include "package/package_writer.h"
#include "package_check.h"
#include "output_checks.h"
#include "progress.h"
#include "project_file.h"
#include "sfxkit/integrity_salt.h"
#include "stub_locator.h"
#include "text_input.h"
#include "text_size_check.h"
#include "unzip/archive_start.h"
#include "utf8_path.h"
#include "web_address.h"

namespace sfx::packer {
namespace {

// Every file being written gets the same bytes.
class TeeSink final : public package::ByteSink {
 public:
  explicit TeeSink(const std::vector<std::unique_ptr<AtomicFile>>& files) : files_(files) {}
  bool Write(ByteView bytes) override {
    for (const auto& f : files_)
      if (!f->Write(bytes)) return false;
    return true;
  }

 private:
  const std::vector<std::unique_ptr<AtomicFile>>& files_;
};

// SOURCE_DATE_EPOCH, the reproducible-builds convention: no file time in
// the archive is later than it.
std::optional<std::time_t> SourceDateEpoch(std::vector<std::string>* errors) {
  const char* value = std::getenv("SOURCE_DATE_EPOCH");
  if (value == nullptr || *value == '\0') return std::nullopt;
  char* end = nullptr;
  const long long seconds = std::strtoll(value, &end, 10);
  if (*end != '\0' || seconds < 0) {
    errors->push_back(std::string("SOURCE_DATE_EPOCH must be a number of seconds since 1970, not '") + value + "'");
    return std::nullopt;
  }
  return static_cast<std::time_t>(seconds);
}

std::optional<std::string> Given(const BuildRequest& r, const char* name) {
  return r.Has(name) ? std::optional<std::string>(r.Get(name)) : std::nullopt;
}

}  // namespace

bool MakeParentFolder(const std::string& file, std::string* error) {
  const auto parent = PathFromUtf8(file).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (ec) *error = Utf8FromPath(parent) + ": cannot be created: " + ec.message();
  return !ec;
}

void WarningsAsErrors(bool asked, Findings& f) {
  if (!asked) return;
  for (auto& w : f.warnings) f.errors.push_back(std::move(w) + " (--warnings-as-errors)");
  f.warnings.clear();
}

int RefuseAll(const Findings& f) {
  for (const auto& n : f.notes) Notice(n);
  for (const auto& w : f.warnings) Warn(w);
  FailureKind kind = FailureKind::kBadInput;
  for (const auto& failure : f.failures) {
    Refuse(failure);
    kind = Graver(kind, failure.kind);
  }
  for (const auto& e : f.errors) Refuse(e);
  const std::size_t count = f.failures.size() + f.errors.size();
  if (count > 1) std::fprintf(stderr, "sfxkit: %zu problems; nothing was built\n", count);
  return ExitCode(kind);
}

int ReadOptions(BuildRequest& r, BuildOptions* o) {
  Findings found;
  if (!r.project.empty()) {
    // A folder or a FIFO would make the stream throw or wait.
    if (auto problem = ReadableFileProblem(r.project)) {
      Refuse(*problem);
      return ExitCode(problem->kind);
    }
    const auto problems = MergeProjectFile(r.project, r);
    if (!problems.empty()) {
      for (const auto& p : problems) Refuse(p);
      return ExitCode(FailureKind::kBadInput);
    }
  }
  o->output = r.Get("output");
  o->blockOut = Given(r, "block-out");
  o->zip = Given(r, "zip");
  o->dir = Given(r, "dir");
  o->stub = Given(r, "stub");
  if (o->output.empty() && !o->blockOut) found.errors.push_back("say where to write the installer with -o OUT");
  if (o->zip.has_value() == o->dir.has_value())
    found.errors.push_back("give the software with either --dir FOLDER or --zip FILE.zip");
  if (!r.Has("name")) found.errors.push_back("--name NAME is required");
  o->arch = r.Get("arch", "x86");
  o->level = r.Get("level", "6");
  for (const auto& glob : r.All("exclude")) {
    // The same glob from the project file and the command line is one.
    if (std::find(o->excludes.begin(), o->excludes.end(), glob) == o->excludes.end()) o->excludes.push_back(glob);
  }
  o->programElsewhere = r.Flag("program-elsewhere");
  o->solid = r.Flag("solid");
  // The solid stream is made from a ZIP of stored entries that the packer
  // writes itself; a given ZIP's deflated entries would not shrink further.
  if (o->solid && o->zip) found.errors.push_back("--solid takes the software from --dir FOLDER, not --zip");
  o->unshowablePictures = r.Flag("unshowable-pictures");
  o->epoch = SourceDateEpoch(&found.errors);
  if (!found.errors.empty() || !found.failures.empty()) return RefuseAll(found);
  return kExitOk;
}

int CheckOutputs(const BuildRequest& r, const BuildOptions& o) {
  std::vector<NamedInput> inputs;
  if (!r.project.empty()) inputs.push_back({"the project file", r.project});
  for (const BuildField& f : BuildFields())
    if (f.kind == FieldKind::kInputPath && r.Has(f.name)) inputs.push_back({std::string("--") + f.name, r.Get(f.name)});
  const std::pair<std::string, std::string> outputs[] = {{"-o", o.output}, {"--block-out", o.blockOut.value_or("")}};
  for (const auto& [option, path] : outputs) {
    if (path.empty()) continue;
    if (auto refused = CheckOutput(path, option, inputs, option == "-o" ? "setup.exe" : "package.bin"))
      return Refuse(*refused);
  }
  return kExitOk;
}

// Texts, pictures, names: every field that needs no zipping, each checked
// as the installer will use it.
package::PackageSettings ReadFields(const BuildRequest& r, const BuildOptions& o, Findings& found) {
  package::PackageSettings s;
  Failure failure;
  // Each file is read on its own: its own encoding option, else
  // --text-encoding, else what its bytes say.
  const auto reading = [&](const std::string& file) {
    const std::string own = file == "licence" ? "licence-encoding" : "notice-encoding";
    TextFileReading how;
    how.encodingOption = "--" + own;
    for (const std::string& option : {own, std::string("text-encoding")}) {
      if (!r.Has(option)) continue;
      how.encoding = TextEncodingNamed(r.Get(option));
      how.givenBy = "--" + option;
      break;
    }
    return how;
  };
  const auto optionText = [&](const std::string& name, AnsiText* into) {
    if (!r.Has(name)) return;
    if (auto t = TextFromOption("--" + name, r.Get(name), &found.errors)) *into = std::move(*t);
  };
  const auto fileText = [&](const std::string& name, AnsiText* into) {
    if (!r.Has(name)) return;
    const std::string path = r.Get(name);
    MappedFile f = MappedFile::Open(path, &failure);
    if (!f.ok()) return found.failures.push_back(failure);
    if (auto t = TextFromFile(path, f.bytes(), reading(name), &found.errors, &found.notes)) {
      // The installer shows its default for an empty text: never what a
      // publisher who names a file means.
      if (t->empty())
        found.errors.push_back(path + ": the file is empty; the installer would show its default text instead (leave "
                                      "out --" + name + " for that)");
      CheckShownTextSize(path, *t, found);
      *into = std::move(*t);
    }
  };
  // Pictures are small: they are copied, as the installer copies them.
  // Those that cannot be read are not checked further: one problem each.
  std::set<std::string> unread;
  const auto bytes = [&](const std::string& name, ByteBuffer* into) {
    if (!r.Has(name)) return;
    MappedFile f = MappedFile::Open(r.Get(name), &failure);
    if (!f.ok()) {
      unread.insert(name);
      return found.failures.push_back(failure);
    }
    *into = ByteBuffer(f.bytes());
  };
  for (const package::PackageField& field : package::kFields) {
    const std::string name(field.option.name);
    switch (field.option.source) {
      case package::FieldSource::kText:
        optionText(name, &(s.*field.member));
        break;
      case package::FieldSource::kTextFile:
        fileText(name, &(s.*field.member));
        break;
      case package::FieldSource::kFile:
        bytes(name, &(s.*field.member));
        break;
    }
  }
  for (const char* path : {"run", "shortcut", "kill"})
    if (r.Has(path)) CheckPathCharacters(path, r.Get(path), found);
  // Given empty, the name is refused as given blank (one that cannot be
  // converted is refused already).
  if (r.Has("name") && (r.Get("name").empty() || !s.softwareName.empty()))
    if (auto why = CheckSoftwareName(s.softwareName); !why.empty()) found.errors.push_back(why);
  s.processesToEnd = TidyProcessList(s.processesToEnd, found);
  if (!s.errorPage.empty() && !IsWebAddress(r.Get("error-page")))
    found.warnings.push_back("--error-page '" + r.Get("error-page") +
                             "' is not an http:// or https:// address; the browser may not open it");
  Findings pictures;
  const auto given = [&](const char* name) { return r.Has(name) && unread.count(name) == 0; };
  if (given("icon") && !s.icon.empty()) CheckIcon(r.Get("icon"), s.icon, pictures);
  if (given("icon") && s.icon.empty()) pictures.errors.push_back(r.Get("icon") + ": the file is empty");
  if (given("cover")) CheckCover(r.Get("cover"), s.cover, pictures);
  // Asked for, a picture the installer cannot show is packed all the same.
  auto& into = o.unshowablePictures ? found.warnings : found.errors;
  into.insert(into.end(), pictures.errors.begin(), pictures.errors.end());
  found.warnings.insert(found.warnings.end(), pictures.warnings.begin(), pictures.warnings.end());
  return s;
}

// The software's files: a folder's entries to zip, or a ZIP checked entry
// by entry; either way the program targets must be among them.
std::vector<FolderEntry> CheckPayload(const BuildOptions& o, const package::PackageSettings& s, Findings& found) {
  std::vector<FolderEntry> entries;
  std::vector<AnsiText> names;
  if (o.dir) {
    std::vector<std::string> unused;
    entries = CollectFolder(*o.dir, o.excludes, &found.errors, &unused);
    std::vector<std::string> outputs = {o.output};
    if (o.blockOut) outputs.push_back(*o.blockOut);
    LeaveOutputsOut(outputs, entries, found);
    WarnOfInstallersInPayload(entries, found);
    for (const auto& e : entries) names.push_back(e.name);
    for (const auto& glob : unused)
      found.warnings.push_back("--exclude '" + glob + "' matches nothing in " + *o.dir);
  } else {
    if (!o.excludes.empty()) found.warnings.push_back("--exclude leaves files out of --dir only; a ZIP is packed whole");
    if (auto problem = ReadableFileProblem(*o.zip)) {
      found.failures.push_back(*problem);
    } else {
      if (auto why = CheckArchiveEntries(*o.zip); !why.empty()) found.errors.push_back(*o.zip + ": " + why);
      names = ArchiveNames(*o.zip, found);
    }
  }
  if (!names.empty())
    CheckProgramTargets(names, s.runAfterInstall, s.shortcutSpec, s.softwareName, o.programElsewhere, found);
  return entries;
}

int ChooseStub(const BuildOptions& o, Stub* stub) {
  std::string stubName;
  Failure failure;
  if (o.stub || EmbeddedStub(o.arch).empty()) {
    stubName = o.stub ? *o.stub : FindStub(o.arch);
    if (stubName.empty())
      return Refuse("this sfxkit carries no " + o.arch + " stub and no sfxkit-stub-" + o.arch +
                    ".exe was found; pass --stub FILE");
    stub->file = MappedFile::Open(stubName, &failure);
    if (!stub->file.ok()) return Refuse(failure);
    stub->bytes = stub->file.bytes();
  } else {
    stubName = "the embedded " + o.arch + " stub";
    stub->bytes = EmbeddedStub(o.arch);
  }
  const ByteView bytes = stub->bytes;
  const auto overlay = package::OverlayOffset(bytes);
  if (!overlay) return Refuse(stubName + ": not a Windows executable");
  // The installer reads its package right after its last section; bytes
  // already there (a package, symbols, a signature) would hide it.
  if (*overlay != bytes.size())
    return Refuse(stubName + ": the stub already carries " + std::to_string(bytes.size() - *overlay) +
                  " bytes after its sections; use a plain (stripped, unsigned) stub");
  // A stub hashes with the salt it was built with; one built with another
  // salt would refuse every package this packer makes.
  if (bytes.find(kIntegritySalt) == ByteView::npos)
    return Refuse(stubName + ": this stub was built with another SFXKIT_INTEGRITY_SALT than this packer");
  return kExitOk;
}

// A ZIP given is checked whole before anything is written.
int OpenGivenZip(const BuildOptions& o, const package::PackageSettings& s,
                 std::unique_ptr<package::ImageSource>* zip) {
  Failure failure;
  *zip = OpenImageFile(*o.zip, package::DefaultImageWindow(), &failure);
  if (!*zip) return Refuse(failure);
  const auto headSize = static_cast<std::size_t>(std::min<std::uint64_t>((*zip)->Size(), unzip::kArchiveStartBytes));
  if (auto why = CheckArchiveStart((*zip)->View(0, headSize)); !why.empty()) return Refuse(*o.zip + ": " + why);
  if (auto why = CheckPackageSize(package::PackageSize(s, (*zip)->Size())); !why.empty()) return Refuse(why);
  return kExitOk;
}

// Every file asked for gets the same block in one pass, into temporary
// files that replace nothing yet.
int WriteFiles(const BuildOptions& o, const package::PackageSettings& s, ByteView stub,
               const std::vector<FolderEntry>& entries, package::ImageSource* givenZip, Written* w) {
  std::string error;
  for (const std::string& path : {o.blockOut.value_or(std::string()), o.output}) {
    if (path.empty()) continue;
    if (!MakeParentFolder(path, &error)) return Refuse(Failure::Io(error, path));
    w->files.push_back(std::make_unique<AtomicFile>(path, path == o.output, &error));
    if (!w->files.back()->ok()) return Refuse(Failure::Io(w->files.back()->error()));
  }
  if (!o.output.empty() && !w->files.back()->Write(stub)) return Refuse(Failure::Io(w->files.back()->error()));

  if (givenZip) {
    TeeSink sink(w->files);
    const auto integrity = package::WritePackageBlock(s, *givenZip, sink, o.solid);
    w->packageSize = package::PackageSize(s, givenZip->Size(), o.solid);
    if (!integrity) {
      for (const auto& f : w->files)
        if (!f->ok()) return Refuse(Failure::Io(f->error()));
      return Refuse(Failure::Io(*o.zip + ": cannot be read"));
    }
    w->integrity = *integrity;
  } else {
    // The folder is zipped straight into the files being written.
    std::vector<AtomicFile*> targets;
    for (const auto& f : w->files) targets.push_back(f.get());
    w->zipped = std::make_unique<PackageOutput>(s, targets);
    PackageOutput& zipped = *w->zipped;
    std::uint64_t total = 0;
    for (const auto& e : entries) total += e.size;
    Progress progress("zipping", total);
    if (!zipped.Begin()) return Refuse(Failure::Io(zipped.error()));
    if (auto why = ZipEntries(entries, zipped, std::stoi(o.level), o.epoch, &progress); !why.empty())
      return Refuse(Failure::Io(zipped.error().empty() ? why : zipped.error()));
    progress.Finish();
    if (auto why = CheckArchiveStart(zipped.archiveStart()); !why.empty()) return Refuse(*o.dir + ": " + why);
    w->packageSize = package::PackageSize(s, zipped.archiveSize());
    if (auto why = CheckPackageSize(w->packageSize); !why.empty()) return Refuse(why);
    const auto integrity = zipped.Finish();
    if (!integrity) return Refuse(Failure::Io(zipped.error()));
    w->integrity = *integrity;
  }
  for (const auto& f : w->files)
    if (!f->ok() || !f->Finish()) return Refuse(Failure::Io(f->error()));
  return kExitOk;
}

int MakeSolid(const BuildOptions& o, const package::PackageSettings& s, const std::vector<FolderEntry>& entries,
              SolidSection* section) {
  const std::string near = o.output.empty() ? *o.blockOut : o.output;
  std::string parentError;
  if (!MakeParentFolder(near, &parentError)) return Refuse(Failure::Io(parentError, near));
  if (auto why = MakeSolidSection(entries, o.epoch, near, section); !why.empty()) return Refuse(Failure::Io(why));
  if (auto why = CheckPackageSize(package::PackageSize(s, section->image->Size(), true)); !why.empty())
    return Refuse(why);
  return kExitOk;
}

// Each file is read back as the installer reads it, and only then replaces
// anything.
int ReadBackAndCommit(const package::PackageSettings& s, package::ImageSource* givenZip,
                      const std::vector<FolderEntry>& entries, Written& w, bool solid) {
  Failure failure;
  for (std::size_t i = 0; i < w.files.size(); ++i) {
    auto written = OpenImageFile(w.files[i]->temporaryPath(), package::DefaultImageWindow(), &failure);
    if (!written) return Refuse(failure);
    std::unique_ptr<package::ImageSource> inside;
    if (w.zipped) {
      auto again = OpenImageFile(w.files[i]->temporaryPath(), package::DefaultImageWindow(), &failure);
      if (!again) return Refuse(failure);
      inside = std::make_unique<ImageSlice>(std::move(again), w.zipped->archiveRange(i));
    }
    if (auto why = CheckReadsBack(s, inside ? *inside : *givenZip, *written, solid); !why.empty()) {
      // A tag in the archive comes from a payload file: name it.
      if (why.starts_with("the archive contains the bytes of the package tag"))
        if (const std::string file = PayloadFileHoldingTag(entries); !file.empty())
          why += "; they come from the payload file '" + file + "': leave it out with --exclude '" + file + "'";
      return Refuse(why);
    }
    // A solid package is installed once, without writing, by the
    // installer's own decoder and extraction.
    if (solid)
      if (auto why = CheckSolidInstalls(w.files[i]->temporaryPath()); !why.empty()) return Refuse(why);
  }
  for (const auto& f : w.files)
    if (!f->Commit()) return Refuse(Failure::Io(f->error()));
  return kExitOk;
}

void Report(const BuildOptions& o, ByteView stub, const Written& w) {
  if (o.output.empty()) {
    Note("wrote the package block: " + std::to_string(w.packageSize + 8) + " bytes");
    return;
  }
  Note("built " + o.output + ": " + std::to_string(stub.size() + 8 + w.packageSize) + " bytes (stub " +
       std::to_string(stub.size()) + ", package " + std::to_string(w.packageSize) + "), integrity " + w.integrity);
}

}  // namespace sfx::packer
