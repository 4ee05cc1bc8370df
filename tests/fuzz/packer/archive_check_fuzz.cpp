// Arbitrary bytes as the ZIP a publisher hands the packer: its check (the
// entry walk, ZIP64 and overlap tests and the dry run of the installer's own
// extraction) must never crash, and an archive it passes must extract whole
// for real.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "archive_check.h"
#include "host/file_system.h"
#include "unzip/extract_all.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One folder for the whole run; only an archive the check passes is
  // extracted for real, into a folder removed right after.
  static const fs::path root = [] {
    const fs::path made = fs::temp_directory_path() / ("sfx-check-fuzz-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(made, ec);
    fs::create_directories(made, ec);
    return made;
  }();
  const fs::path zip = root / "payload.zip";
  {
    std::ofstream out(zip, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string verdict = sfx::packer::CheckArchiveEntries(zip.string());
  if (verdict.empty()) {
    // What the packer accepts, the installer installs whole.
    const std::int32_t result =
        sfx::unzip::ExtractAll(sfx::host::RealFileSystem(), zip.string(), (root / "out").string(), nullptr);
    if (result != sfx::unzip::kExtractDone) __builtin_trap();
    std::error_code ec;
    fs::remove_all(root / "out", ec);
  }
  return 0;
}
