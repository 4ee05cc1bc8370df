// sfxkit build: checks everything it was given, reports every problem at
// once, and only then zips and packs.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "atomic_file.h"
#include "build_phases.h"
#include "build_request.h"
#include "commands.h"
#include "console.h"
#include "cover_link.h"
#include "file_properties.h"
#include "project_file.h"
#include "utf8_path.h"

namespace sfx::packer {
namespace {

// What `init` writes and a bare `build` reads.
constexpr char kProjectFileName[] = "sfxkit.toml";

// A choice in any of its spellings becomes the choice itself.
CLI::Validator ChoiceTransform(const BuildField& field) {
  return CLI::Validator(
      [&field](std::string& value) {
        const auto choice = ChoiceValue(field, value);
        if (!choice) return "must be " + field.placeholder + ", not '" + value + "'";
        value = *choice;
        return std::string();
      },
      "");
}

int Build(BuildRequest r) {
  BuildOptions o;
  if (int code = ReadOptions(r, &o); code != kExitOk) return code;
  if (int code = CheckOutputs(r, o); code != kExitOk) return code;
  Findings found;
  const package::PackageSettings s = ReadFields(r, o, found);
  const std::optional<AnsiText> coverLink = ReadCoverLink(r, found);
  if (coverLink && o.output.empty())
    found.warnings.push_back("--cover-link goes into the installer's stub; a bare package block (--block-out) has "
                             "none, so it is not kept");
  const FileProperties properties = ReadFileProperties(r, found);
  if (properties.Any() && o.output.empty())
    found.warnings.push_back("file properties and --execution-level go into the installer's stub; a bare package "
                             "block (--block-out) has none, so they are not kept");
  const std::vector<FolderEntry> entries = CheckPayload(o, s, found);
  WarningsAsErrors(r.Flag("warnings-as-errors"), found);
  if (!found.errors.empty() || !found.failures.empty()) return RefuseAll(found);
  for (const auto& n : found.notes) Notice(n);
  for (const auto& w : found.warnings) Warn(w);
  // Not a warning: an installer whose cover opens nothing is sound, and no
  // page but the publisher's own belongs there. Said once, so it is known.
  if (!o.output.empty() && !coverLink)
    Notice("a click on the installer's cover opens nothing; give --cover-link URL for the page it should open");
  // The stub first, so that nothing is zipped or written for a stub that
  // cannot be used.
  Stub stub;
  if (!o.output.empty())
    if (int code = ChooseStub(o, &stub); code != kExitOk) return code;
  if (!o.output.empty() && coverLink)
    if (int code = PutCoverLink(*coverLink, &stub); code != kExitOk) return code;
  if (!o.output.empty())
    if (int code = PutFileProperties(properties, &stub); code != kExitOk) return code;
  std::unique_ptr<package::ImageSource> givenZip;
  if (o.zip)
    if (int code = OpenGivenZip(o, s, &givenZip); code != kExitOk) return code;
  // A solid section is written whole before the package, like a given ZIP.
  SolidSection solid;
  if (o.solid)
    if (int code = MakeSolid(o, s, entries, &solid); code != kExitOk) return code;
  package::ImageSource* archive = o.solid ? solid.image.get() : givenZip.get();
  Written written;
  if (int code = WriteFiles(o, s, stub.bytes, entries, archive, &written); code != kExitOk) return code;
  if (int code = ReadBackAndCommit(s, archive, entries, written, o.solid); code != kExitOk) return code;
  Report(o, stub.bytes, written);
  return kExitOk;
}

// Its options are the build fields' list (build_request.h), so the command
// line, the project file and this --help always name the same options.
Runner DeclareBuild(CLI::App& sub) {
  auto r = std::make_shared<BuildRequest>();
  sub.add_option("PROJECT", r->project, "a project file (sfxkit.toml) holding any of the options below")
      ->type_name("FILE.toml");
  // Single values parse into their own strings (the last use wins) and
  // join the request only when given, so the project file can tell what the
  // command line left unset.
  auto singles = std::make_shared<std::map<std::string, std::pair<std::string, CLI::Option*>>>();
  for (const auto& f : BuildFields()) {
    const std::string names = (f.alias.empty() ? "" : f.alias + ",") + "--" + f.name;
    CLI::Option* o = nullptr;
    if (f.kind == FieldKind::kFlag) {
      sub.add_flag(names, r->flags[f.name], f.help);
      continue;
    }
    if (f.kind == FieldKind::kGlobs) {
      o = sub.add_option(names, r->given[f.name], f.help);
    } else {
      auto& [value, option] = (*singles)[f.name];
      o = option = sub.add_option(names, value, f.help)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    o->type_name(f.placeholder);
    if (f.kind == FieldKind::kLevel) o->check(CLI::Range(0, 9).description(""));
    if (f.kind == FieldKind::kChoice) o->transform(ChoiceTransform(f));
  }
  return [r, singles] {
    for (const auto& [name, given] : *singles)
      if (given.second->count() > 0) r->given[name] = {given.first};
    // Bare `sfxkit build` builds the project of the folder it runs in.
    const bool bare = r->project.empty() &&
                      std::all_of(r->given.begin(), r->given.end(), [](const auto& g) { return g.second.empty(); }) &&
                      std::none_of(r->flags.begin(), r->flags.end(), [](const auto& f) { return f.second; });
    if (bare) {
      std::error_code ec;
      if (!std::filesystem::exists(PathFromUtf8(kProjectFileName), ec))
        return Refuse(std::string("give a project file or the options (see sfxkit build --help); there is no ") +
                      kProjectFileName + " here to build (sfxkit init writes one)");
      r->project = kProjectFileName;
      Notice(std::string("building ") + kProjectFileName + ", the project file of this folder");
    }
    return Build(*r);
  };
}

Runner DeclareInit(CLI::App& sub) {
  auto file = std::make_shared<std::string>(kProjectFileName);
  sub.add_option("FILE", *file, "where to write it (default sfxkit.toml); an existing file is kept");
  return [file] {
    std::error_code ec;
    if (std::filesystem::exists(PathFromUtf8(*file), ec)) return Refuse(*file + ": already exists; nothing was written");
    std::string error;
    const std::string text = ExampleProjectFile();
    if (!MakeParentFolder(*file, &error)) return Refuse(Failure::Io(error, *file));
    if (!WriteFileAtomically(*file, {ByteView(text)}, false, &error)) return Refuse(Failure::Io(error, *file));
    Note("wrote " + *file + "; edit it, then run: sfxkit build " + *file);
    return kExitOk;
  };
}

}  // namespace

const Command kBuildCommand = {
    "build", "make an installer (or a bare package block)",
    "Makes an installer from a folder or a ZIP, texts, pictures and options, given on the command line or in\n"
    "a project file (sfxkit.toml: the same names as keys; the command line wins). Texts are stored in code\n"
    "page 936; every problem found is reported at once and nothing is written then. With SOURCE_DATE_EPOCH\n"
    "set, no file time in the archive is later than it, so the same sources give the same installer.",
    DeclareBuild};

const Command kInitCommand = {"init", "write a commented example project file (sfxkit.toml)", nullptr, DeclareInit};

}  // namespace sfx::packer
