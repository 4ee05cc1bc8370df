#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/image_reader.h"
#include "app/overlay_locator.h"
#include "app/package_writer.h"
#include "app/posix/mapped_image.h"
#include "sfxkit/integrity_salt.h"

#include "archive_check.h"
#include "atomic_file.h"
#include "commands.h"
#include "folder_zip.h"
#include "mapped_file.h"
#include "temp_file.h"
#include "options.h"
#include "package_check.h"
#include "stub_locator.h"
#include "text_input.h"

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

// Pictures are small: they are copied, as the installer copies them.
bool ReadBytes(const ParsedOptions& o, const char* option, ByteBuffer* into, std::string* error) {
  const auto path = o.Get(option);
  if (!path) return true;
  MappedFile f = MappedFile::Open(*path, error);
  if (!f.ok()) return false;
  *into = ByteBuffer(f.bytes());
  return true;
}

// Every file being written gets the same bytes.
class TeeSink final : public ByteSink {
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

  PackageSettings s;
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
  std::unique_ptr<ImageSource> archive = posix::MappedImage::Open(zipPath, DefaultImageWindow(), &error);
  if (!archive || !ReadBytes(o, "icon", &s.icon, &error) || !ReadBytes(o, "cover", &s.cover, &error) ||
      !ReadText(o, "name", false, &s.softwareName, &error) ||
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
  const auto headSize = static_cast<std::size_t>(std::min<std::uint64_t>(archive->Size(), 32));
  if (auto why = CheckArchiveStart(archive->View(0, headSize)); !why.empty()) return Refuse(zipPath + ": " + why);
  const std::uint64_t packageSize = PackageSize(s, archive->Size());
  if (auto why = CheckPackageSize(packageSize); !why.empty()) return Refuse("build: " + why);

  // The stub first, so that nothing is written for a stub that cannot be used.
  MappedFile stub;
  std::string stubPath;
  if (!output.empty()) {
    stubPath = o.Get("stub").value_or(FindStub(arch));
    if (stubPath.empty())
      return Refuse("build: no sfxkit-stub-" + arch + ".exe found; build the win-" + arch + " preset or pass --stub FILE");
    stub = MappedFile::Open(stubPath, &error);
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
  }

  // One pass over the archive writes every file asked for; each is read
  // back as the installer reads it before it replaces anything.
  std::vector<std::unique_ptr<AtomicFile>> files;
  if (auto blockOut = o.Get("block-out")) files.push_back(std::make_unique<AtomicFile>(*blockOut, false, &error));
  if (!output.empty()) files.push_back(std::make_unique<AtomicFile>(output, true, &error));
  for (const auto& f : files)
    if (!f->ok()) return Refuse(f->error());
  if (!output.empty() && !files.back()->Write(stub.bytes())) return Refuse(files.back()->error());
  TeeSink sink(files);
  const auto integrity = WritePackageBlock(s, *archive, sink);
  for (const auto& f : files)
    if (!f->ok() || !f->Finish()) return Refuse(f->error());
  if (!integrity) return Refuse(zipPath + ": cannot be read");
  for (const auto& f : files) {
    auto written = posix::MappedImage::Open(f->temporaryPath(), DefaultImageWindow(), &error);
    if (!written) return Refuse(error);
    if (auto why = CheckReadsBack(s, *archive, *written); !why.empty()) return Refuse(why);
  }
  for (const auto& f : files)
    if (!f->Commit()) return Refuse(f->error());

  const auto bytes = [](std::uint64_t n) { return static_cast<unsigned long long>(n); };
  if (!output.empty()) {
    std::printf("built %s: %llu bytes (stub %llu, package %llu), integrity %s\n", output.c_str(),
                bytes(stub.bytes().size() + 8 + packageSize), bytes(stub.bytes().size()), bytes(packageSize),
                integrity->c_str());
  } else {
    std::printf("wrote the package block: %llu bytes\n", bytes(packageSize + 8));
  }
  return 0;
}

}  // namespace sfx::packer
