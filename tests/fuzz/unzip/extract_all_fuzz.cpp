// Arbitrary bytes as an archive, extracted with ExtractAll. Half of the
// inputs are first made into a well-formed archive (entries cut from the
// input) and then damaged at input-chosen places, so the fuzzer reaches past
// the central directory. Most inputs run the extraction against the archive
// in memory and a dry-run target (the same reads, names, inflation and CRC
// checks, thousands of times faster); one in 32 writes real files into a
// folder that is thrown away afterwards.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/file_system.h"
#include "support/memory_archive.h"
#include "support/zip_builder.h"
#include "unzip/dry_run_file_system.h"
#include "unzip/extract_all.h"

namespace {

namespace fs = std::filesystem;

std::string Archive(const std::uint8_t* data, std::size_t size) {
  std::string raw(reinterpret_cast<const char*>(data), size);
  if (raw.empty() || (raw[0] & 1) == 0) return raw;
  // Entries: name and data separated by "|", entries by "#"; then the last
  // bytes pick damage: pairs of (offset, value).
  auto entries = sfx::testing::EntriesFromText(std::string_view(raw).substr(1), 8);
  for (auto& e : entries) {
    e.method = e.data.size() % 3 == 0 ? 0 : 8;
    e.externalAttributes = static_cast<std::uint32_t>(e.name.size()) * 0x01010101u;
    if (e.name.size() > 2 && e.name[0] == 'U') e.localExtra = e.data.substr(0, 24);
    if (e.name.size() > 1 && e.name[1] == '8') e.flags = 0x800;
  }
  std::string zip = sfx::testing::BuildZip(entries);
  for (std::size_t i = 0; i + 1 < size && i < 8; i += 2) {
    zip[data[size - 1 - i] % zip.size()] = static_cast<char>(data[size - 2 - i]);
  }
  return zip;
}

void CheckProgress(std::int32_t percent) {
  if (percent < 0 || percent > 100) __builtin_trap();
}

void ExtractInMemory(std::string bytes) {
  const sfx::AnsiText path = "C:\\fuzz\\archive.zip";
  sfx::fuzz::MemoryArchive archive(path, std::move(bytes));
  sfx::unzip::DryRunFileSystem target(archive, path);
  int events = 0;
  const std::int32_t result = sfx::unzip::ExtractAll(target, path, sfx::AnsiText("C:\\out"), [&](std::int32_t percent) {
    CheckProgress(percent);
    return ++events < 64;
  });
  if (result < -1 || result > 1) __builtin_trap();
}

void ExtractOnDisk(const std::string& bytes) {
  static const fs::path root = fs::temp_directory_path() / ("sfx-unzip-fuzz-" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(root / "out", ec);
  {
    std::ofstream out(root / "archive.zip", std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  int events = 0;
  const std::int32_t result = sfx::unzip::ExtractAll(
      sfx::host::RealFileSystem(), (root / "archive.zip").string(), (root / "out").string(),
      [&](std::int32_t percent) {
        CheckProgress(percent);
        return ++events < 64;
      });
  if (result < -1 || result > 1) __builtin_trap();
  // The archive is closed on every way out, so it can go at once.
  if (!fs::remove(root / "archive.zip", ec)) __builtin_trap();
  fs::remove_all(root, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool onDisk = size > 0 && (data[0] & 0x3E) == 0;
  std::string bytes = Archive(data, size);
  if (onDisk) {
    ExtractOnDisk(bytes);
  } else {
    ExtractInMemory(std::move(bytes));
  }
  return 0;
}
