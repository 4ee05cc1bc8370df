#include <cstdio>

#include "app/package_tags.h"
#include "app/section_reader.h"
#include "sfxkit/integrity_salt.h"
#include "app/overlay_locator.h"
#include "app/package_writer.h"
#include <cstdlib>

#include "archive_check.h"
#include "commands.h"
#include "folder_zip.h"
#include "mapped_file.h"
#include "temp_file.h"
#include "options.h"
#include "package_check.h"
#include "stub_locator.h"
#include "text_input.h"
#include "ui/decode_picture.h"

namespace sfx::packer {
namespace {

const std::vector<OptionSpec> kBuildOptions = {
    {"o", "OUT", "the installer to write (needs a stub)"},
    {"output", "OUT", "same as -o"},
    {"dir", "FOLDER", "the software, as a folder: its contents are zipped (names as on disk)"},
    {"zip", "FILE.zip", "the software, as a ZIP archive (instead of --dir)"},
    {"level", "0-9", "deflate level for --dir (default 6)"},
    {"name", "NAME", "the software's name: its folder, shortcut and uninstall entry (required)"},
    {"licence-title", "TEXT", "title of the licence page (default 许可协议)"},
    {"licence", "FILE", "licence text, a UTF-8 file (default 软件使用许可协议：无)"},
    {"install-title", "TEXT", "title of the install page (default 安装)"},
    {"install-notice", "FILE", "install notice, a UTF-8 file (default 欢迎软件安装使用本软件)"},
    {"icon", "FILE", "window icon, an .ico file"},
    {"cover", "FILE", "cover picture (BMP, JPEG, PNG, GIF, ICO, CUR or PCX), shown 94x300, tiled"},
    {"run", "PATH", "program to start after installing, relative to the target folder"},
    {"kill", "LIST", "executable names to end before installing, separated by ','"},
    {"shortcut", "LINK", "desktop shortcut: TARGET|NAME|DESCRIPTION, each part optional"},
    {"error-page", "URL", "web page opened when the installation fails"},
    {"arch", "x86|x64", "which stub to use when --stub is not given (default x86)"},
    {"stub", "FILE", "the stub executable to put the package into"},
    {"block-out", "FILE", "also write the bare package block to FILE"},
};

struct Inputs {
  std::vector<MappedFile> files;  // keeps every byte field's bytes alive
  PackageSettings settings;
};

bool ReadPath(const std::string& path, Inputs& in, ByteView* into, std::string* error) {
  MappedFile f = MappedFile::Open(path, error);
  if (!f.ok()) return false;
  *into = f.bytes();
  in.files.push_back(std::move(f));
  return true;
}

bool ReadBytes(const ParsedOptions& o, const char* option, Inputs& in, ByteView* into, std::string* error) {
  const auto path = o.Get(option);
  return !path || ReadPath(*path, in, into, error);
}

bool ReadText(const ParsedOptions& o, const char* option, bool fromFile, AnsiText* into, std::string* error) {
  const auto value = o.Get(option);
  if (!value) return true;
  if (!fromFile) {
    auto t = TextFromUtf8(std::string("--") + option, *value, false, error);
    if (t) *into = std::move(*t);
    return t.has_value();
  }
  MappedFile f = MappedFile::Open(*value, error);
  if (!f.ok()) return false;
  auto t = TextFromUtf8(*value, f.bytes(), true, error);
  if (t) *into = std::move(*t);
  return t.has_value();
}

}  // namespace

int CommandBuild(const Args& args) {
  const auto parsed = ParseOptions("build", args, kBuildOptions);
  if (!parsed) return 2;
  const ParsedOptions& o = *parsed;
  if (o.help) {
    PrintHelp("usage: sfxkit build -o OUT (--dir FOLDER | --zip FILE.zip) --name NAME [options]\n\n"
              "Texts are read as UTF-8 and stored in code page 936; a character that code page\n"
              "cannot hold is refused with its file, line and column.",
              kBuildOptions);
    return 0;
  }
  if (!o.positional.empty()) return Refuse("build: unexpected argument '" + o.positional[0] + "'");
  const std::string output = o.Get("o").value_or(o.Get("output").value_or(""));
  if (output.empty() && !o.Has("block-out")) return Refuse("build: say where to write the installer with -o OUT");
  if (o.Has("zip") == o.Has("dir")) return Refuse("build: give the software with either --dir FOLDER or --zip FILE.zip");
  if (!o.Has("name")) return Refuse("build: --name NAME is required");
  const std::string arch = o.Get("arch").value_or("x86");
  if (arch != "x86" && arch != "x64") return Refuse("build: --arch must be x86 or x64");

  Inputs in;
  PackageSettings& s = in.settings;
  std::string error;
  std::string zipPath = o.Get("zip").value_or("");
  TempFile madeZip;
  if (auto folder = o.Get("dir")) {
    const int level = std::atoi(o.Get("level").value_or("6").c_str());
    if (level < 0 || level > 9) return Refuse("build: --level must be 0 to 9");
    madeZip = TempFile::Make("sfxkit-payload", &error);
    if (madeZip.path().empty()) return Refuse(error);
    if (auto why = ZipFolder(*folder, madeZip.path(), level); !why.empty()) return Refuse(why);
    zipPath = madeZip.path();
  }
  if (auto why = CheckArchiveEntries(zipPath); !why.empty())
    return Refuse((o.Get("zip") ? *o.Get("zip") + ": " : std::string()) + why);
  if (!ReadPath(zipPath, in, &s.archive, &error) || !ReadBytes(o, "icon", in, &s.icon, &error) ||
      !ReadBytes(o, "cover", in, &s.cover, &error) || !ReadText(o, "name", false, &s.softwareName, &error) ||
      !ReadText(o, "licence-title", false, &s.licenceTitle, &error) ||
      !ReadText(o, "licence", true, &s.licenceText, &error) ||
      !ReadText(o, "install-title", false, &s.installTitle, &error) ||
      !ReadText(o, "install-notice", true, &s.installText, &error) ||
      !ReadText(o, "run", false, &s.runAfterInstall, &error) ||
      !ReadText(o, "kill", false, &s.processesToEnd, &error) ||
      !ReadText(o, "shortcut", false, &s.shortcutSpec, &error) ||
      !ReadText(o, "error-page", false, &s.errorPage, &error))
    return Refuse(error);
  if (auto why = CheckSoftwareName(s.softwareName); !why.empty()) return Refuse(why);
  // A cover the installer cannot decode (or only at a cost out of all
  // proportion, which its decoders refuse) would only show a plain canvas.
  if (!s.cover.empty() && !DecodePicture(s.cover))
    return Refuse(*o.Get("cover") + ": not a picture the installer can show, or one too costly to decode");
  if (auto why = CheckArchiveStart(s.archive); !why.empty()) return Refuse(zipPath + ": " + why);

  const ByteBuffer package = BuildPackage(s);
  if (auto why = CheckReadsBack(s, package); !why.empty()) return Refuse(why);
  const ByteBuffer block = WrapBlock(package);

  if (auto blockOut = o.Get("block-out")) {
    if (!WriteFileAtomically(*blockOut, {block}, false, &error)) return Refuse(error);
  }
  if (!output.empty()) {
    const std::string stubPath = o.Get("stub").value_or(FindStub(arch));
    if (stubPath.empty())
      return Refuse("build: no sfxkit-stub-" + arch + ".exe found; build the win-" + arch + " preset or pass --stub FILE");
    MappedFile stub = MappedFile::Open(stubPath, &error);
    if (!stub.ok()) return Refuse(error);
    const auto overlay = OverlayOffset(stub.bytes());
    if (!overlay) return Refuse(stubPath + ": not a Windows executable");
    // The installer reads its package right after its last section; bytes
    // already there (a package, symbols, a signature) would hide it.
    if (*overlay != stub.bytes().size())
      return Refuse(stubPath + ": the stub already carries " + std::to_string(stub.bytes().size() - *overlay) +
                    " bytes after its sections; use a plain (stripped, unsigned) stub");
    // A stub hashes with the salt it was built with; one built with another
    // salt would refuse every package this packer makes.
    if (stub.bytes().find(kIntegritySalt) == ByteView::npos)
      return Refuse(stubPath + ": this stub was built with another SFXKIT_INTEGRITY_SALT than this packer");
    if (!WriteFileAtomically(output, {stub.bytes(), block}, true, &error)) return Refuse(error);
    std::printf("built %s: %zu bytes (stub %zu, package %zu), integrity %s\n", output.c_str(),
                stub.bytes().size() + block.size(), stub.bytes().size(), package.size(),
                AnsiText(SectionBetween(package, tags::kIntegrityStart, tags::kIntegrityEnd)).c_str());
  } else {
    std::printf("wrote the package block: %zu bytes\n", block.size());
  }
  return 0;
}

}  // namespace sfx::packer
