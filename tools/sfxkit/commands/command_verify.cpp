// sfxkit verify FILE: the installer's own start-up check.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <variant>

#include "commands.h"
#include "console.h"
#include "installer_file.h"
#include "json_output.h"
#include "package/package_loader.h"
#include "text/codepage.h"

namespace sfx::packer {
namespace {

// The load result holds either a LoadError or PackageSettings, so a null `refused` means the
// package was accepted. It points into `loaded`, which has to outlive every use of it. A file that
// cannot be opened goes through the request's own Refuse and never reaches the loader.
int Verify(const FileRequest& r) {
  Failure failure;
  const auto installer = OpenInstaller(r.file, &failure);
  if (!installer) return r.Refuse(failure);
  const auto loaded = package::LoadPackage(*installer->image, installer->package, installer->exeName);
  const auto* refused = std::get_if<package::LoadError>(&loaded);
  // Package texts are in code page 936 while both output forms are UTF-8. The conversion is lossy,
  // so an odd character cannot turn an accepted package into a failure.
  const auto utf8 = [](const AnsiText& t) { return text::Cp936ToUtf8Lossy(t); };
  if (r.json) {
    auto doc = JsonDocument();
    doc["file"] = r.file;
    doc["ok"] = refused == nullptr;
    doc["packageSize"] = installer->package.size;
    if (refused) {
      doc["refusal"] = {{"title", utf8(refused->title)}, {"message", utf8(refused->message)}};
    } else {
      const auto& s = std::get<package::PackageSettings>(loaded);
      doc["softwareName"] = utf8(s.softwareName);
      doc["archiveSize"] = s.archive.size;
      // This key is left out when there is no solid archive, so readers of the JSON must treat it
      // as optional; archiveSize is written either way.
      if (!s.solidArchive.empty()) doc["solidArchiveSize"] = s.solidArchive.size;
    }
    PrintJson(doc);
    // A refusal still prints a complete document, with ok false, and ends with the same exit code
    // 1 as the plain form.
    return refused ? ExitCode(FailureKind::kDamaged) : kExitOk;
  }
  if (refused) {
    ShowRefusal(*refused);
    return ExitCode(FailureKind::kDamaged);
  }
  // The return above has ruled out a LoadError; without it std::get would throw here.
  const auto& s = std::get<package::PackageSettings>(loaded);
  const bool solid = !s.solidArchive.empty();
  std::printf("ok: %s installs %s (%s %llu bytes, package %llu bytes)\n", r.file.c_str(),
              utf8(s.softwareName).c_str(), solid ? "solid archive" : "archive",
              static_cast<unsigned long long>(solid ? s.solidArchive.size : s.archive.size),
              static_cast<unsigned long long>(installer->package.size));
  return kExitOk;
}

}  // namespace

const Command kVerifyCommand = {
    "verify", "check an installer the way the installer itself does",
    "Checks an installer (or a bare package block) exactly as the installer does at start-up: exit 0 and one\n"
    "line when it would run; exit 1 and the message box the installer would show when it would refuse.",
    [](CLI::App& sub) -> Runner {
      auto r = FileArguments<FileRequest>(sub, "the installer", JsonOutput::kOffered);
      return [r] { return Verify(*r); };
    }};

}  // namespace sfx::packer
