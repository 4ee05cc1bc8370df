// sfxkit extract FILE -d DIR: the installer's own extraction, run natively,
// on the ZIP inside an installer or on a plain ZIP file.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "archive_source.h"
#include "commands.h"
#include "console.h"
#include "file_access.h"
#include "host/file_system.h"
#include "progress.h"
#include "text/codepage.h"
#include "unzip/extract_all.h"
#include "utf8_path.h"

namespace sfx::packer {
namespace {

struct ExtractRequest {
  std::string file;
  std::string dir;
};

std::uint64_t FileSize(const std::string& path) {
  const auto facts = LookAt(path);
  return facts ? facts->size : 0;
}

int Extract(const ExtractRequest& r) {
  std::string error;
  auto source = ArchiveSource::Open(r.file, &error);
  if (!source) return Refuse(error);
  // The installer always extracts into an absolute folder; doing the same
  // keeps its rules (a file needs its folder entry) the same here.
  const auto target = ToInstallerPath(Utf8FromPath(std::filesystem::absolute(PathFromUtf8(r.dir)).lexically_normal()), &error);
  if (!target) return Refuse(r.dir + ": " + error);

  // The extraction reports percentages of its entries; the throughput shown
  // is of the archive's bytes.
  const std::uint64_t archiveBytes = FileSize(r.file);
  Progress progress("extracting", archiveBytes);
  host::FileStatus cause;
  unzip::ExtractExtras extras;
  extras.cause = &cause;
  const std::int32_t result = unzip::ExtractAll(
      host::RealFileSystem(), source->archivePath(), *target,
      [&](std::int32_t percent) {
        progress.Update(archiveBytes / 100 * static_cast<std::uint64_t>(percent));
        return true;
      },
      extras);
  progress.Finish();
  std::printf("result: %d\n", result);
  if (result != unzip::kExtractDone && !cause)
    std::fprintf(stderr, "sfxkit: %s\n", text::Cp936ToUtf8Lossy(host::DescribeFileStatus(cause)).c_str());
  return result == unzip::kExtractDone ? kExitOk : kExitDamaged;
}

}  // namespace

Runner AddExtractCommand(CLI::App& app) {
  auto r = std::make_shared<ExtractRequest>();
  CLI::App* sub = app.add_subcommand("extract", "extract an installer's files (or a ZIP) as the installer does");
  sub->description(
      "Extracts the ZIP inside installer FILE (or the plain ZIP file FILE) into DIR exactly as the installer\n"
      "does, and prints the result code: 1 done, 0 failed, -1 no archive. Exit 0 only on 1.");
  sub->add_option("FILE", r->file, "the installer or ZIP file")->required();
  sub->add_option("-d,--dir", r->dir, "the folder to extract into")->required()->type_name("DIR");
  return [r] { return Extract(*r); };
}

}  // namespace sfx::packer
