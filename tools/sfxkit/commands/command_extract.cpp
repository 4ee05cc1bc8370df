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
#include "installer_path.h"
#include "interrupt_cleanup.h"
#include "progress.h"
#include "staged_file_system.h"
#include "text/codepage.h"
#include "unzip/extract_all.h"
#include "utf8_path.h"

namespace sfx::packer {
namespace {

struct ExtractRequest : FileRequest {
  std::string dir;
};

// Paths as the user wrote them: the folder as given on the command line,
// then the levels below it as this system writes them.
class ShownPaths {
 public:
  ShownPaths(const ExtractRequest& r, std::string absoluteTarget)
      : file_(r.file), dir_(r.dir), target_(std::move(absoluteTarget)) {
    // "-d out/" (as a shell completes it) names the same folder as "out".
    while (target_.size() > 1 && IsSeparator(target_.back())) target_.pop_back();
  }

  std::string operator()(const AnsiText& path) const {
    if (path == ArchiveSource::archivePath()) return file_;
    std::string host = HostPath(path);
    while (host.size() > 1 && IsSeparator(host.back())) host.pop_back();
    const bool inside = host.compare(0, target_.size(), target_) == 0 &&
                        (host.size() == target_.size() || IsSeparator(host[target_.size()]));
    if (inside)
      return Below(host.substr(target_.size()));
    if (target_.compare(0, host.size(), host) == 0 && IsSeparator(target_[host.size()]))
      return Above(host, target_.substr(host.size()));
    return host;
  }

 private:
  static bool IsSeparator(char c) { return c == '/' || c == '\\'; }
  // A path inside the target folder: the folder as given, then the rest.
  std::string Below(std::string rest) const {
    while (!rest.empty() && IsSeparator(rest.front())) rest.erase(0, 1);
    return rest.empty() ? dir_ : Utf8FromPath(PathFromUtf8(dir_) / PathFromUtf8(rest));
  }
  // A folder on the way to it: the folder as given, less as many levels as
  // lie between (the path as it is when the folder as given has too few).
  std::string Above(const std::string& host, const std::string& between) const {
    auto shown = PathFromUtf8(dir_).lexically_normal();
    if (!shown.has_filename()) shown = shown.parent_path();
    for (const auto& level : PathFromUtf8(between)) {
      if (level.empty() || level == "/" || level == "\\") continue;
      if (!shown.has_parent_path()) return host;
      shown = shown.parent_path();
    }
    return Utf8FromPath(shown);
  }

  std::string file_;
  std::string dir_;
  std::string target_;
};

// Why a run ended without its files: a file operation on the target that
// failed is the machine's (a full disk, a read-only folder); anything else,
// a read of the archive among it, is the archive's (it is read from a file
// already mapped, so what cannot be read is cut short or corrupt).
Failure ExtractionFailure(const host::FileStatus& cause, const unzip::ExtractFailure& failure,
                          const ShownPaths& shown) {
  if (InterruptRequested())
    return Failure::Io("interrupted while writing '" + shown(cause.path) + "'; what was written of it is removed");
  if (!cause && cause.path != ArchiveSource::archivePath()) {
    const std::string path = shown(cause.path);
    std::string message = std::string(host::DescribeFileStep(cause.failed)) + " '" + path + "'";
    return Failure::Io(message, path, cause.osError ? SystemErrorText(cause.osError) : std::string());
  }
  const std::string reason = failure.reason.empty() ? "the archive cannot be extracted" : failure.reason;
  if (failure.entry < 0) return Failure::Damaged(reason);
  return Failure::Damaged("entry " + std::to_string(failure.entry) + " '" + text::Cp936ToUtf8Lossy(failure.name) +
                          "' cannot be extracted: " + reason);
}

int Extract(const ExtractRequest& r) {
  if (const auto facts = LookAt(r.dir); facts && facts->kind == FileKind::kFile)
    return Refuse(r.dir + ": is a file; name the folder to extract into");
  Failure failure;
  auto source = ArchiveSource::Open(r.file, &failure);
  if (!source) return Refuse(failure);
  // The installer always extracts into an absolute folder; doing the same
  // keeps its rules (a file needs its folder entry) the same here.
  const std::string absolute = Utf8FromPath(std::filesystem::absolute(PathFromUtf8(r.dir)).lexically_normal());
  std::string error;
  const auto target = ToInstallerPath(absolute, &error);
  if (!target) return Refuse(r.dir + ": " + error);
  const ShownPaths shown(r, HostPath(*target));

  // The extraction reports percentages of its entries; the throughput shown
  // is of the archive's bytes.
  const std::uint64_t archiveBytes = source->size();
  Progress progress("extracting", archiveBytes);
  StagedFileSystem files(*source);
  host::FileStatus cause;
  unzip::ExtractFailure why;
  unzip::ExtractExtras extras;
  extras.cause = &cause;
  extras.failure = &why;
  std::optional<Failure> notPut;
  // The extraction reports after each entry it completed, and once more at
  // its end; a file is put in its place only when its entry is reported
  // complete, never after the run has said why it failed.
  const auto putInPlace = [&] {
    if (!why.reason.empty() || why.entry >= 0 || notPut) return false;
    if (auto reason = files.Commit()) {
      const std::string path = shown(files.stagedPath());
      notPut = Failure::Io("cannot put '" + path + "' in place", path, *reason);
      return false;
    }
    return true;
  };
  std::int32_t result = unzip::ExtractAll(
      files, ArchiveSource::archivePath(), *target,
      [&](std::int32_t percent) {
        progress.Update(archiveBytes / 100 * static_cast<std::uint64_t>(percent));
        return putInPlace();
      },
      extras);
  files.Discard();
  progress.Finish();
  if (notPut) result = unzip::kExtractFailed;
  std::printf("result: %d\n", result);
  if (notPut) return Refuse(*notPut);
  if (result != unzip::kExtractDone) return Refuse(ExtractionFailure(cause, why, shown));
  return kExitOk;
}

}  // namespace

const Command kExtractCommand = {
    "extract", "extract an installer's files (or a ZIP) as the installer does",
    "Extracts the ZIP inside installer FILE (or the plain ZIP file FILE) into DIR exactly as the installer\n"
    "does, and prints the result code: 1 done, 0 failed, -1 no archive. Exit 0 only on 1. Each file is\n"
    "written under a temporary name beside its own and put in place only when whole: a failure or Ctrl+C\n"
    "leaves no piece of a file behind.",
    [](CLI::App& sub) -> Runner {
      auto r = FileArguments<ExtractRequest>(sub, "the installer or ZIP file", JsonOutput::kNone);
      sub.add_option("-d,--dir", r->dir, "the folder to extract into")->required()->type_name("DIR");
      return [r] { return Extract(*r); };
    }};

}  // namespace sfx::packer
