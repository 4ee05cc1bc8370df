#include "archive_source.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "text/codepage.h"

namespace sfx::packer {
namespace {

bool StartsWithLocalHeader(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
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
  if (access(file.c_str(), R_OK) != 0) {
    *error = file + ": cannot be read";
    return nullptr;
  }
  std::unique_ptr<ArchiveSource> source(new ArchiveSource);
  if (!StartsWithLocalHeader(file)) {
    *error = file + ": not a ZIP file (installers are supported once the package reader is in)";
    return nullptr;
  }
  auto path = ToInstallerPath(file, error);
  if (!path) return nullptr;
  source->archivePath_ = *path;
  return source;
}

ArchiveSource::~ArchiveSource() {
  if (!temporary_.empty()) std::remove(temporary_.c_str());
}

}  // namespace sfx::packer
