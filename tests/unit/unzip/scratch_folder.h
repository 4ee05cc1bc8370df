#pragma once
// A fresh folder per test, removed afterwards, and small probes of real
// files that the FileSystem seam does not offer (attributes, times).
#include <cstdint>
#include <filesystem>
#include <string>

#include "host/file_system.h"

namespace sfx::testing {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder as the installer names paths: code page 936, backslashes.
  const std::string& ansi() const { return ansi_; }
  // A path inside it, "a/b" given with forward slashes.
  std::string Ansi(const std::string& relative) const;
  std::filesystem::path Native(const std::string& relativeUtf8) const;

 private:
  std::filesystem::path native_;
  std::string ansi_;
};

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& path);

// The Windows attributes of a real file as the system reports them; on
// Linux only read-only (no owner write permission) can show.
std::uint32_t ProbeAttributes(const std::filesystem::path& path);
host::FileTime ProbeWriteTime(const std::filesystem::path& path);

}  // namespace sfx::testing
