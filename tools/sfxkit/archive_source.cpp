#include "archive_source.h"

#include <cstdio>
#include <fstream>
#include <variant>

#include "atomic_file.h"
#include "installer_file.h"
#include "mapped_file.h"
#include "package/image_reader.h"
#include "package/package_loader.h"
#include "text/codepage.h"
#include "utf8_path.h"

namespace sfx::packer {
namespace {

bool StartsWithLocalHeader(const std::string& file) {
  std::ifstream in(PathFromUtf8(file), std::ios::binary);
  char head[4] = {};
  in.read(head, sizeof head);
  return in.gcount() == 4 && std::string(head, 4) == std::string("PK\x03\x04", 4);
}

}  // namespace

std::optional<AnsiText> ToInstallerPath(const std::string& utf8Path, std::string* error) {
  std::size_t bad = 0;
  auto cp936 = text::Utf8ToCp936(utf8Path, &bad);
  if (!cp936) {
    *error = "the path has a character that code page 936 cannot hold (byte " + std::to_string(bad) + ")";
    return std::nullopt;
  }
  for (char& c : *cp936) {
    if (c == '/') c = '\\';
  }
  return cp936;
}

std::unique_ptr<ArchiveSource> ArchiveSource::Open(const std::string& file, std::string* error) {
  if (auto problem = RegularFileProblem(file); !problem.empty()) {
    *error = problem;
    return nullptr;
  }
  std::unique_ptr<ArchiveSource> source(new ArchiveSource);
  std::string zipPath = file;
  if (!StartsWithLocalHeader(file)) {
    // An installer: its package must pass the installer's own checks, and
    // its archive goes to a file first, as the installer writes it.
    const auto installer = OpenInstaller(file, error);
    if (!installer) return nullptr;
    if (!installer->found) {
      *error = file + ": neither a ZIP file nor an installer with a package";
      return nullptr;
    }
    const auto loaded = package::LoadPackage(*installer->image, installer->package, installer->exeName);
    if (const auto* refused = std::get_if<package::LoadError>(&loaded)) {
      *error = file + ": the installer would refuse this package: " + text::Cp936ToUtf8Lossy(refused->message);
      return nullptr;
    }
    source->temporary_ = TempFile::Make("sfxkit-archive", error);
    if (source->temporary_.path().empty()) return nullptr;
    AtomicFile out(source->temporary_.path(), false, error);
    if (!package::ForEachWindow(*installer->image, std::get<package::PackageSettings>(loaded).archive,
                                [&](ByteView piece) { return out.Write(piece); }) ||
        !out.Finish() || !out.Commit()) {
      *error = out.error().empty() ? file + ": cannot be read" : out.error();
      return nullptr;
    }
    zipPath = source->temporary_.path();
  }
  auto path = ToInstallerPath(zipPath, error);
  if (!path) return nullptr;
  source->archivePath_ = *path;
  return source;
}

}  // namespace sfx::packer
