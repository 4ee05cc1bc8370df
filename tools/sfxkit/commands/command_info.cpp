// sfxkit info FILE: every setting stored in an installer.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "console.h"
#include "installer_file.h"
#include "json_output.h"
#include "package/image_reader.h"
#include "package/md5.h"
#include "package/package_fields.h"
#include "package/package_loader.h"
#include "stub_facts.h"
#include "text/codepage.h"
#include "unzip/solid_layout.h"

namespace sfx::packer {
namespace {

// One setting as it will be shown, gathered before anything is printed so that the JSON and the
// lines come from the same list in the same order. `name` is only a view, so it must point at text
// that outlives the list, as the literals and the keys of package::kFields do here.
struct Field {
  std::string_view name;
  // Picks the form shown: size and MD5 when true, the text itself when false.
  bool bytes;
  std::string value;  // UTF-8 text, or the MD5 of the bytes
  std::uint64_t size;
};

// The stub's processor and cover link; a bare package block has no stub.
// The stream's filter chain as `info` names it; the reader refuses others.
const char* SolidFilterName(std::uint32_t filter) {
  return filter == unzip::kSolidFilterX86Lzma2 ? "x86" : "none";
}

std::string VersionText(const VersionNumber& v) {
  return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." + std::to_string(v[3]);
}

// Writes all four keys whatever the stub holds, so a reader of the JSON can rely on them: null
// stands for a fact that is not known or not there, while an empty coverLink or executionLevel
// means the stub has the place but nothing is set in it.
void AddStubFacts(const StubFacts& stub, nlohmann::ordered_json& doc) {
  doc["stubArch"] = stub.arch.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(stub.arch);
  doc["coverLink"] = stub.coverLink ? nlohmann::ordered_json(text::Cp936ToUtf8Lossy(*stub.coverLink))
                                    : nlohmann::ordered_json();
  const auto& p = stub.properties;
  doc["executionLevel"] = p.executionLevel ? nlohmann::ordered_json(*p.executionLevel) : nlohmann::ordered_json();
  if (p.version) {
    auto properties = nlohmann::ordered_json::object();
    properties["fileVersionNumber"] = VersionText(p.version->fileVersion);
    properties["productVersionNumber"] = VersionText(p.version->productVersion);
    for (const auto& [key, value] : p.version->strings) properties[key] = value;
    doc["fileProperties"] = properties;
  } else {
    doc["fileProperties"] = nullptr;
  }
}

void PrintStubFacts(const StubFacts& stub) {
  std::printf("stub: %s\n", stub.arch.empty() ? "none or unknown" : stub.arch.c_str());
  const std::string link = stub.coverLink ? text::Cp936ToUtf8Lossy(*stub.coverLink) : std::string();
  std::printf("cover link: %s\n", !stub.coverLink ? "unknown (no stub, or a stub without a place for it)"
                                   : link.empty()  ? "none (a click on the cover opens nothing; build with --cover-link to give it a page)"
                                                   : link.c_str());
  const auto& p = stub.properties;
  std::printf("execution level: %s\n", !p.executionLevel           ? "unknown (no stub, or a stub without a manifest)"
                                       : p.executionLevel->empty() ? "none asked (Windows decides)"
                                                                   : p.executionLevel->c_str());
  if (!p.version) {
    std::printf("file properties: none\n");
    return;
  }
  std::printf("file properties: file version %s, product version %s\n", VersionText(p.version->fileVersion).c_str(),
              VersionText(p.version->productVersion).c_str());
  for (const auto& [key, value] : p.version->strings) std::printf("  %s: %s\n", key.c_str(), value.c_str());
}

// Runs in two stages. Until the settings are read, a failure ends the command through r.Refuse,
// which can print a JSON failure document. After that everything is collected into `fields` and
// shown, and verdict() alone decides the exit code, so the contents of a damaged package can still
// be inspected.
int Info(const FileRequest& r) {
  Failure failure;
  const auto installer = OpenInstaller(r.file, &failure);
  if (!installer) return r.Refuse(failure);
  if (!installer->found) return r.Refuse(Failure::Damaged(r.file + ": no package found in this file", r.file));

  package::ImageSource& image = *installer->image;
  std::optional<package::PackageSettings> read;
  // The settings come back through `read` and are tested on their own, apart from the integrity
  // texts in `check`: a package whose two texts differ goes on to be shown.
  const package::PackageCheck check = package::CheckPackage(image, installer->package, &read);
  if (!read) return r.Refuse(Failure::Damaged(r.file + ": the package cannot be read", r.file));
  const package::PackageSettings& s = *read;
  const AnsiText& stored = check.stored;
  const AnsiText& computed = check.computed;
  const bool integrityOk = stored == computed;
  // Everything is shown all the same, and the damage is said last.
  const auto verdict = [&] {
    if (integrityOk) return kExitOk;
    // This is the free Refuse, not r.Refuse: the command's own JSON document is already on stdout
    // by now, and r.Refuse would add a second one.
    return Refuse(Failure::Damaged(r.file + ": the stored integrity text differs from the computed one; the installer "
                                            "would refuse to run",
                                   r.file));
  };
  const auto md5 = [&](package::ImageRange range) {
    package::Md5 digest;
    package::ForEachWindow(image, range, [&](ByteView piece) {
      digest.Update(piece);
      return true;
    });
    return digest.FinishHex();
  };
  const auto t = [](const AnsiText& v) { return text::Cp936ToUtf8Lossy(v); };
  // The archive is shown, empty or not, as it always has been; a solid
  // archive is shown beside it only when there is one.
  const bool isSolid = !s.solidArchive.empty();
  std::vector<Field> fields = {{"archive", true, md5(s.archive), s.archive.size}};
  if (isSolid) fields.push_back({"solidArchive", true, md5(s.solidArchive), s.solidArchive.size});
  std::optional<unzip::SolidLayout> layout;
  std::string solidProblem;
  if (isSolid) {
    // A section cut shorter than the header is viewed only to its own end, so the view does not
    // reach into what follows it.
    const std::size_t headSize =
        static_cast<std::size_t>(std::min<std::uint64_t>(s.solidArchive.size, unzip::kSolidHeaderSize));
    // A header that cannot be read leaves `layout` empty and the reason in solidProblem; the
    // command goes on and shows that reason where the layout would be.
    layout = unzip::ReadSolidLayout(image.View(s.solidArchive.offset, headSize), s.solidArchive.size, &solidProblem);
  }
  for (const package::PackageField& f : package::kFields) {
    // Each entry of the table names its member of PackageSettings, so a setting added to the table
    // is shown here with no other change.
    const std::string& value = s.*f.member;
    const bool bytes = f.kind == package::FieldKind::kBytes;
    // The JSON keeps a text as stored; the lines printed end as every
    // other line this program prints.
    fields.push_back({f.key, bytes, bytes ? package::Md5Hex(value) : r.json ? t(value) : PrintedText(value),
                      value.size()});
  }
  const StubFacts stub = ReadInstallerStubFacts(image, installer->package.offset);
  if (r.json) {
    auto doc = JsonDocument();
    doc["file"] = r.file;
    doc["packageSize"] = installer->package.size;
    AddStubFacts(stub, doc);
    for (const auto& f : fields) {
      if (f.bytes)
        doc[std::string(f.name)] = {{"size", f.size}, {"md5", f.value}};
      else
        doc[std::string(f.name)] = f.value;
    }
    // The "solid" key is there only for a solid archive, and holds either the layout or a single
    // "problem" text.
    if (isSolid && layout)
      doc["solid"] = {{"codec", "LZMA2"},
                      {"dictionary", layout->dictionary},
                      {"filter", SolidFilterName(layout->filter)},
                      {"zipSize", layout->zipSize()}};
    else if (isSolid)
      doc["solid"] = {{"problem", solidProblem}};
    // The stored text comes from the file and may hold any bytes, while a JSON string must be
    // UTF-8, so it is converted first.
    doc["storedIntegrity"] = t(stored);
    doc["computedIntegrity"] = computed;
    doc["integrityOk"] = integrityOk;
    PrintJson(doc);
    return verdict();
  }
  std::printf("file: %s\npackage: %llu bytes\n", r.file.c_str(), static_cast<unsigned long long>(installer->package.size));
  PrintStubFacts(stub);
  for (const auto& f : fields) {
    if (f.bytes)
      std::printf("%.*s: %llu bytes, md5 %s\n", static_cast<int>(f.name.size()), f.name.data(),
                  static_cast<unsigned long long>(f.size), f.value.c_str());
    else
      std::printf("%.*s: %s\n", static_cast<int>(f.name.size()), f.name.data(), f.value.c_str());
  }
  // The shift divides by 1048576 and rounds down: a dictionary of 8388608 bytes is shown as 8 MiB,
  // one of 1572864 as 1 MiB.
  if (isSolid && layout)
    std::printf("solid: LZMA2, dictionary %u bytes (%u MiB), filter %s, decodes to a ZIP of %llu bytes\n",
                layout->dictionary, layout->dictionary >> 20, SolidFilterName(layout->filter),
                static_cast<unsigned long long>(layout->zipSize()));
  else if (isSolid)
    std::printf("solid: damaged: %s\n", solidProblem.c_str());
  std::printf("stored integrity: %s\ncomputed integrity: %s (%s)\n", t(stored).c_str(), computed.c_str(),
              integrityOk ? "matches" : "DIFFERS: the installer would refuse to run");
  return verdict();
}

}  // namespace

const Command kInfoCommand = {
    "info", "show every setting stored in an installer",
    "Shows every setting stored in an installer (texts as UTF-8, pictures and the archive as size and MD5)\n"
    "and its stored and computed integrity texts.",
    [](CLI::App& sub) -> Runner {
      // The parser fills *r only after this function has returned; the copy of the pointer held by
      // the runner keeps the request alive until then and through the run.
      auto r = FileArguments<FileRequest>(sub, "the installer", JsonOutput::kOffered);
      return [r] { return Info(*r); };
    }};

}  // namespace sfx::packer
