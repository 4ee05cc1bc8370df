// sfxkit build: checks everything it was given, reports every problem at
// once, and only then zips and packs.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "app/image_reader.h"
#include "app/overlay_locator.h"
#include "app/package_writer.h"
#include "archive_check.h"
#include "atomic_file.h"
#include "build_request.h"
#include "commands.h"
#include "console.h"
#include "embedded_stubs.h"
#include "folder_zip.h"
#include "image_file.h"
#include "mapped_file.h"
#include "package_output.h"
#include "package_check.h"
#include "prepack_checks.h"
#include "progress.h"
#include "project_file.h"
#include "sfxkit/integrity_salt.h"
#include "stub_locator.h"
#include "text_input.h"
#include "text_size_check.h"
#include "ui/decode_picture.h"
#include "utf8_path.h"

namespace sfx::packer {
namespace {

// Every file being written gets the same bytes.
class TeeSink final : public ByteSink {
 public:
  // Keeps a reference to the caller's vector, so that vector must outlive the sink.
  explicit TeeSink(const std::vector<std::unique_ptr<AtomicFile>>& files) : files_(files) {}
  // Stops at the first file that fails, so later files miss these bytes. The caller finds the
  // failed file by asking each for ok().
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
  // An empty variable counts as unset, not as an error.
  if (value == nullptr || *value == '\0') return std::nullopt;
  char* end = nullptr;
  const long long seconds = std::strtoll(value, &end, 10);
  // The whole value must be a number: for "12x" the parse stops at 'x', which is not the end of
  // the string, and the value is refused.
  if (*end != '\0' || seconds < 0) {
    errors->push_back(std::string("SOURCE_DATE_EPOCH must be a number of seconds since 1970, not '") + value + "'");
    return std::nullopt;
  }
  return static_cast<std::time_t>(seconds);
}

// A bare file name has no parent path, so nothing is created and the result is true.
bool MakeParentFolder(const std::string& file, std::string* error) {
  const auto parent = PathFromUtf8(file).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (ec) *error = Utf8FromPath(parent) + ": cannot be created: " + ec.message();
  return !ec;
}

// Prints warnings before errors, and the closing count only when there are several errors. It
// returns the bad-input code whatever the findings hold, so call it only once there is an error.
int RefuseAll(const Findings& f) {
  for (const auto& w : f.warnings) Warn(w);
  for (const auto& e : f.errors) Refuse(e);
  if (f.errors.size() > 1) std::fprintf(stderr, "sfxkit: %zu problems; nothing was built\n", f.errors.size());
  return kExitBadInput;
}

// Runs in two phases. Up to the last RefuseAll, problems pile up in `found` so that one run shows
// them together; after it, the first failure ends the build. The second phase picks the stub,
// writes the block into AtomicFiles, finishes them, reads them back from their temporary paths,
// and commits them last. Keep that order: a commit before the read-back would put an unchecked
// file at the requested path.
int Build(BuildRequest r) {
  Findings found;
  if (!r.project.empty()) {
    // The project file is merged before any option is read, because its values count as given from
    // here on.
    const auto problems = MergeProjectFile(r.project, r);
    if (!problems.empty()) {
      for (const auto& p : problems) Refuse(p);
      return kExitBadInput;
    }
  }
  const std::string output = r.Get("output");
  if (output.empty() && !r.Has("block-out")) found.errors.push_back("say where to write the installer with -o OUT");
  // Equality catches both mistakes: neither source given, and both given.
  if (r.Has("zip") == r.Has("dir")) found.errors.push_back("give the software with either --dir FOLDER or --zip FILE.zip");
  if (!r.Has("name")) found.errors.push_back("--name NAME is required");
  const std::string arch = r.Get("arch", "x86");
  const auto epoch = SourceDateEpoch(&found.errors);
  // Stops here because the steps below rely on these basics: a single source, a name and a place
  // to write.
  if (!found.errors.empty()) return RefuseAll(found);

  // Texts, pictures, names: everything that needs no zipping first.
  PackageSettings s;
  std::string error;
  const TextEncoding encoding = r.Get("text-encoding") == "gbk" ? TextEncoding::kGbk : TextEncoding::kUtf8;
  // On a failed conversion the target keeps its empty value and the reason goes to `found.errors`,
  // so the remaining options are still examined.
  const auto optionText = [&](const char* name, AnsiText* into) {
    if (!r.Has(name)) return;
    if (auto t = TextFromOption(std::string("--") + name, r.Get(name), &found.errors)) *into = std::move(*t);
  };
  const auto fileText = [&](const char* name, AnsiText* into) {
    if (!r.Has(name)) return;
    const std::string path = r.Get(name);
    MappedFile f = MappedFile::Open(path, &error);
    if (!f.ok()) return found.errors.push_back(error);
    if (auto t = TextFromFile(path, f.bytes(), encoding, &found.errors)) {
      // Even a text found too large is stored. The error it left in `found` stops the build later,
      // after the other inputs have been looked at.
      CheckShownTextSize(path, *t, found);
      *into = std::move(*t);
    }
  };
  // Pictures are small: they are copied, as the installer copies them.
  const auto bytes = [&](const char* name, ByteBuffer* into) {
    if (!r.Has(name)) return;
    MappedFile f = MappedFile::Open(r.Get(name), &error);
    if (!f.ok()) return found.errors.push_back(error);
    *into = ByteBuffer(f.bytes());
  };
  optionText("name", &s.softwareName);
  optionText("licence-title", &s.licenceTitle);
  fileText("licence", &s.licenceText);
  optionText("install-title", &s.installTitle);
  fileText("install-notice", &s.installText);
  optionText("run", &s.runAfterInstall);
  optionText("kill", &s.processesToEnd);
  optionText("shortcut", &s.shortcutSpec);
  optionText("error-page", &s.errorPage);
  bytes("icon", &s.icon);
  bytes("cover", &s.cover);
  if (!s.softwareName.empty())
    if (auto why = CheckSoftwareName(s.softwareName); !why.empty()) found.errors.push_back(why);
  {
    // Picture findings are gathered apart so that the flag below can lower their errors, and no
    // others, to warnings.
    Findings pictures;
    if (r.Has("icon") && !s.icon.empty()) CheckIcon(r.Get("icon"), s.icon, pictures);
    if (r.Has("icon") && s.icon.empty()) pictures.errors.push_back(r.Get("icon") + ": the file is empty");
    if (r.Has("cover")) CheckCover(r.Get("cover"), s.cover, pictures);
    // Asked for, a picture the installer cannot show is packed all the same.
    auto& into = r.Flag("unshowable-pictures") ? found.warnings : found.errors;
    into.insert(into.end(), pictures.errors.begin(), pictures.errors.end());
    found.warnings.insert(found.warnings.end(), pictures.warnings.begin(), pictures.warnings.end());
  }

  std::vector<FolderEntry> entries;
  std::vector<AnsiText> names;
  if (r.Has("dir")) {
    entries = CollectFolder(r.Get("dir"), r.All("exclude"), &found.errors);
    for (const auto& e : entries) names.push_back(e.name);
  } else {
    if (auto why = CheckArchiveEntries(r.Get("zip")); !why.empty()) found.errors.push_back(r.Get("zip") + ": " + why);
    names = ArchiveNames(r.Get("zip"), found);
  }
  // With no names to compare against, every program and shortcut would be reported as missing,
  // burying the real cause.
  if (!names.empty())
    CheckProgramTargets(names, s.runAfterInstall, s.shortcutSpec, s.softwareName, r.Flag("program-elsewhere"), found);
  if (!found.errors.empty()) return RefuseAll(found);
  // RefuseAll prints the warnings itself, so they are printed here only when the build goes on.
  for (const auto& w : found.warnings) Warn(w);

  // The stub first, so that nothing is zipped or written for a stub that
  // cannot be used.
  MappedFile stubFile;
  // A view into either `stubFile` or the embedded bytes. `stubFile` is declared outside the block
  // below because the view is still used when the stub is written and when the final size is
  // reported.
  ByteView stub;
  if (!output.empty()) {
    std::string stubName;
    // An explicit --stub wins, then the embedded stub, and FindStub is the last resort.
    if (r.Has("stub") || EmbeddedStub(arch).empty()) {
      stubName = r.Has("stub") ? r.Get("stub") : FindStub(arch);
      if (stubName.empty())
        return Refuse("this sfxkit carries no " + arch + " stub and no sfxkit-stub-" + arch +
                      ".exe was found; pass --stub FILE");
      stubFile = MappedFile::Open(stubName, &error);
      if (!stubFile.ok()) return Refuse(error);
      stub = stubFile.bytes();
    } else {
      stubName = "the embedded " + arch + " stub";
      stub = EmbeddedStub(arch);
    }
    const auto overlay = OverlayOffset(stub);
    if (!overlay) return Refuse(stubName + ": not a Windows executable");
    // The installer reads its package right after its last section; bytes
    // already there (a package, symbols, a signature) would hide it.
    if (*overlay != stub.size())
      return Refuse(stubName + ": the stub already carries " + std::to_string(stub.size() - *overlay) +
                    " bytes after its sections; use a plain (stripped, unsigned) stub");
    // A stub hashes with the salt it was built with; one built with another
    // salt would refuse every package this packer makes.
    if (stub.find(kIntegritySalt) == ByteView::npos)
      return Refuse(stubName + ": this stub was built with another SFXKIT_INTEGRITY_SALT than this packer");
  }

  // A ZIP given is checked whole before anything is written.
  std::unique_ptr<ImageSource> givenZip;
  if (r.Has("zip")) {
    givenZip = OpenImageFile(r.Get("zip"), DefaultImageWindow(), &error);
    if (!givenZip) return Refuse(error);
    // Capped at the file's size so that a ZIP shorter than 32 bytes is not viewed past its end.
    const auto headSize = static_cast<std::size_t>(std::min<std::uint64_t>(givenZip->Size(), 32));
    if (auto why = CheckArchiveStart(givenZip->View(0, headSize)); !why.empty())
      return Refuse(r.Get("zip") + ": " + why);
    // A given ZIP's size is known already, so an oversized package is refused before any output
    // file is opened. A folder's archive has no size until it has been zipped, so the same check
    // comes later there.
    if (auto why = CheckPackageSize(PackageSize(s, givenZip->Size())); !why.empty()) return Refuse(why);
  }

  // Every file asked for gets the same block in one pass; each is read
  // back as the installer reads it before it replaces anything.
  std::vector<std::unique_ptr<AtomicFile>> files;
  // The installer must stay last in this list: the stub is written through `files.back()`. Only
  // the installer gets the stub; after it, both files take the same block.
  for (const std::string& path : {r.Has("block-out") ? r.Get("block-out") : std::string(), output}) {
    if (path.empty()) continue;
    if (!MakeParentFolder(path, &error)) return Refuse(error, kExitIoFailure);
    files.push_back(std::make_unique<AtomicFile>(path, path == output, &error));
    if (!files.back()->ok()) return Refuse(files.back()->error(), kExitIoFailure);
  }
  if (!output.empty() && !files.back()->Write(stub)) return Refuse(files.back()->error(), kExitIoFailure);

  std::optional<AnsiText> integrity;
  std::uint64_t packageSize = 0;
  std::unique_ptr<PackageOutput> zipped;
  if (givenZip) {
    TeeSink sink(files);
    integrity = WritePackageBlock(s, *givenZip, sink);
    packageSize = PackageSize(s, givenZip->Size());
    if (!integrity) {
      // No integrity text means that either a write or a read failed. If every file is still ok,
      // the ZIP is what could not be read.
      for (const auto& f : files)
        if (!f->ok()) return Refuse(f->error(), kExitIoFailure);
      return Refuse(r.Get("zip") + ": cannot be read", kExitIoFailure);
    }
  } else {
    // The folder is zipped straight into the files being written.
    std::vector<AtomicFile*> targets;
    // Plain pointers: `files` keeps ownership and must stay unchanged while `zipped` uses them.
    // Their order also gives the index for archiveRange below.
    for (const auto& f : files) targets.push_back(f.get());
    zipped = std::make_unique<PackageOutput>(s, targets);
    std::uint64_t total = 0;
    for (const auto& e : entries) total += e.size;
    Progress progress("zipping", total);
    if (!zipped->Begin()) return Refuse(zipped->error(), kExitIoFailure);
    // An error held by the output is reported in preference to the zipper's own message, as a
    // failed write also makes the zipping fail.
    if (auto why = ZipEntries(entries, *zipped, std::stoi(r.Get("level", "6")), epoch, &progress); !why.empty())
      return Refuse(zipped->error().empty() ? why : zipped->error(), kExitIoFailure);
    progress.Finish();
    // The archive's first bytes and its size exist only after zipping, so both checks sit here,
    // ahead of Finish, and a refusal leaves nothing committed.
    if (auto why = CheckArchiveStart(zipped->archiveStart()); !why.empty()) return Refuse(r.Get("dir") + ": " + why);
    packageSize = PackageSize(s, zipped->archiveSize());
    if (auto why = CheckPackageSize(packageSize); !why.empty()) return Refuse(why);
    integrity = zipped->Finish();
    if (!integrity) return Refuse(zipped->error(), kExitIoFailure);
  }
  // Every file is finished before the first is reopened for reading.
  for (const auto& f : files)
    if (!f->ok() || !f->Finish()) return Refuse(f->error(), kExitIoFailure);
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto written = OpenImageFile(files[i]->temporaryPath(), DefaultImageWindow(), &error);
    if (!written) return Refuse(error, kExitIoFailure);
    std::unique_ptr<ImageSource> inside;
    // A zipped folder has no archive file of its own to compare with, so the archive's range
    // within the written file stands in, through a second opening. The range is asked for per file
    // because the stub shifts it in the installer but not in the bare block.
    if (zipped) {
      auto again = OpenImageFile(files[i]->temporaryPath(), DefaultImageWindow(), &error);
      if (!again) return Refuse(error, kExitIoFailure);
      inside = std::make_unique<ImageSlice>(std::move(again), zipped->archiveRange(i));
    }
    if (auto why = CheckReadsBack(s, inside ? *inside : *givenZip, *written); !why.empty()) return Refuse(why);
  }
  // Reached only when all files have read back correctly, so a bad installer also keeps the block
  // file from being committed.
  for (const auto& f : files)
    if (!f->Commit()) return Refuse(f->error(), kExitIoFailure);

  if (output.empty()) {
    Note("wrote the package block: " + std::to_string(packageSize + 8) + " bytes");
    return kExitOk;
  }
  // The total is stub, 8 bytes and package: a stub of 100000 and a package of 5000 give 105008.
  // The bare block above is counted the same way without the stub.
  Note("built " + output + ": " + std::to_string(stub.size() + 8 + packageSize) + " bytes (stub " +
       std::to_string(stub.size()) + ", package " + std::to_string(packageSize) + "), integrity " + *integrity);
  return kExitOk;
}

}  // namespace

// Builds the options from the BuildFields table, so the table decides names, help and kinds. CLI11
// keeps references to the variables it fills, which live in `r` and `singles`. The returned runner
// shares ownership of both, so it has to be kept until parsing is over.
Runner AddBuildCommand(CLI::App& app) {
  auto r = std::make_shared<BuildRequest>();
  CLI::App* sub = app.add_subcommand("build", "make an installer (or a bare package block)");
  sub->description(
      "Makes an installer from a folder or a ZIP, texts, pictures and options, given on the command line or in\n"
      "a project file (sfxkit.toml: the same names as keys; the command line wins). Texts are stored in code\n"
      "page 936; every problem found is reported at once and nothing is written then. With SOURCE_DATE_EPOCH\n"
      "set, no file time in the archive is later than it, so the same sources give the same installer.");
  sub->add_option("PROJECT", r->project, "a project file (sfxkit.toml) holding any of the options below")
      ->type_name("FILE.toml");
  // Single values parse into their own strings (the last use wins) and
  // join the request only when given, so the project file can tell what the
  // command line left unset.
  auto singles = std::make_shared<std::map<std::string, std::pair<std::string, CLI::Option*>>>();
  for (const auto& f : BuildFields()) {
    const std::string names = std::string(f.alias ? std::string(f.alias) + "," : "") + "--" + f.name;
    CLI::Option* o = nullptr;
    // Flags take no value, so they skip the placeholder and the value checks below.
    if (f.kind == FieldKind::kFlag) {
      sub->add_flag(names, r->flags[f.name], f.help);
      continue;
    }
    if (f.kind == FieldKind::kGlobs) {
      o = sub->add_option(names, r->given[f.name], f.help);
    } else {
      // References into a std::map stay valid as more fields are inserted; a container that moves
      // its elements would leave CLI11 writing to stale strings.
      auto& [value, option] = (*singles)[f.name];
      o = option = sub->add_option(names, value, f.help)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    o->type_name(f.placeholder);
    // The range check means a level from the command line reaches std::stoi in Build as a number
    // from 0 to 9.
    if (f.kind == FieldKind::kLevel) o->check(CLI::Range(0, 9).description(""));
    if (f.kind == FieldKind::kChoice) o->check(CLI::IsMember(f.choices).description(""));
  }
  return [r, singles] {
    // Copies only options that were really used, judged by count() and not by an empty string, so
    // an option given an empty value still overrides the project file.
    for (const auto& [name, given] : *singles)
      if (given.second->count() > 0) r->given[name] = {given.first};
    return Build(*r);
  };
}

// The file name sits in a shared string because it is filled during parsing and read when the
// runner is called, both after this function has returned.
Runner AddInitCommand(CLI::App& app) {
  auto file = std::make_shared<std::string>("sfxkit.toml");
  CLI::App* sub = app.add_subcommand("init", "write a commented example project file (sfxkit.toml)");
  sub->add_option("FILE", *file, "where to write it (default sfxkit.toml); an existing file is kept");
  return [file] {
    std::error_code ec;
    // With an error code passed, a failed lookup does not throw; it counts as not existing, and
    // the write below then reports any real trouble.
    if (std::filesystem::exists(PathFromUtf8(*file), ec)) return Refuse(*file + ": already exists; nothing was written");
    std::string error;
    // Held in a named variable because the ByteView passed on only points into it.
    const std::string text = ExampleProjectFile();
    if (!WriteFileAtomically(*file, {ByteView(text)}, false, &error)) return Refuse(error, kExitIoFailure);
    Note("wrote " + *file + "; edit it, then run: sfxkit build " + *file);
    return kExitOk;
  };
}

}  // namespace sfx::packer
