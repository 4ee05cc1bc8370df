/*
 * Gives a test a directory of its own under the system's temporary folder and deletes the whole
 * tree when the object dies. The constructor fixes the path once in native form and once with
 * backslashes, and later paths are built from whichever form the caller asks for. The byte helpers
 * take native paths and open them in binary mode, so line endings pass unchanged.
 */
#include "unzip/scratch_folder.h"

#include <atomic>
#include <random>
#include <fstream>
#include <sstream>

namespace sfx::testing {
namespace {

std::string ToAnsi(const std::filesystem::path& p) {
  std::string s = p.string();
  for (char& c : s) {
    if (c == '/') c = '\\';
  }
  return s;
}

}  // namespace

ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    std::ostringstream name;
    name << "sfx-unzip-" << std::random_device{}() << "-" << counter++;
    native_ = base / name.str();
    // False means the directory already exists, so the loop draws another name; other failures
    // throw.
    if (std::filesystem::create_directory(native_)) break;
  }
  ansi_ = ToAnsi(native_);
}

ScratchFolder::~ScratchFolder() {
  // A destructor must not throw, so errors land here and are ignored.
  std::error_code ec;
  // Read-only files must become writable before Windows lets them go.
  for (auto it = std::filesystem::recursive_directory_iterator(native_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(native_, ec);
}

std::string ScratchFolder::Ansi(const std::string& relative) const {
  std::string s = ansi_ + "\\" + relative;
  for (char& c : s) {
    if (c == '/') c = '\\';
  }
  return s;
}

std::filesystem::path ScratchFolder::Native(const std::string& relativeUtf8) const {
  return native_ / std::filesystem::u8path(relativeUtf8);
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace sfx::testing
