// sfxkit extract FILE -d DIR: the installer's own extraction, run natively,
// on the ZIP inside an installer or on a plain ZIP file.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "archive_source.h"
#include "commands.h"
#include "host/file_system.h"
#include "text/codepage.h"
#include "unzip/extract_all.h"

namespace sfx::packer {
namespace {

constexpr const char* kUsage = "usage: sfxkit extract FILE -d DIR\n"
                               "  Extracts the ZIP inside installer FILE (or the plain ZIP file FILE) into DIR\n"
                               "  exactly as the installer does, and prints the result code (1 is success).\n";

// Redraws one line on a terminal; prints a line per new percentage otherwise.
class ProgressPrinter {
 public:
  ProgressPrinter() : terminal_(isatty(STDERR_FILENO) != 0) {}

  bool operator()(std::int32_t percent) {
    if (percent == last_) return true;
    last_ = percent;
    if (!terminal_) {
      std::fprintf(stderr, "%d%%\n", percent);
      return true;
    }
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), percent);
    if (percent == 100) std::fputc('\n', stderr);
    std::fflush(stderr);
    return true;
  }

  void Finish() {
    if (terminal_ && last_ != 100 && last_ != -1) std::fputc('\n', stderr);
  }

 private:
  bool terminal_;
  std::int32_t last_ = -1;
};

}  // namespace

int CommandExtract(const Args& args) {
  std::string file;
  std::string dir;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (args[i] == "-d" && i + 1 < args.size()) {
      dir = args[++i];
    } else if (file.empty() && !args[i].empty() && args[i][0] != '-') {
      file = args[i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (file.empty() || dir.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  std::string error;
  auto source = ArchiveSource::Open(file, &error);
  if (!source) {
    std::fprintf(stderr, "sfxkit: %s\n", error.c_str());
    return 2;
  }
  // The installer always extracts into an absolute folder; doing the same
  // keeps its rules (a file needs its folder entry) the same here.
  const auto target = ToInstallerPath(std::filesystem::absolute(dir).lexically_normal().string(), &error);
  if (!target) {
    std::fprintf(stderr, "sfxkit: %s: %s\n", dir.c_str(), error.c_str());
    return 2;
  }

  ProgressPrinter progress;
  host::FileStatus cause;
  unzip::ExtractExtras extras;
  extras.cause = &cause;
  const std::int32_t result = unzip::ExtractAll(host::RealFileSystem(), source->archivePath(), *target,
                                                [&](std::int32_t percent) { return progress(percent); }, extras);
  progress.Finish();
  std::printf("result: %d\n", result);
  if (result != unzip::kExtractDone && !cause) {
    std::fprintf(stderr, "sfxkit: %s\n", text::Cp936ToUtf8Lossy(host::DescribeFileStatus(cause)).c_str());
  }
  return result == unzip::kExtractDone ? 0 : 1;
}

}  // namespace sfx::packer
