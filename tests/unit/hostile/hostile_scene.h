#pragma once
// What every hostile case runs in: a fresh folder whose "out" is the target
// (anything else in it is outside the target), and, where the packer is
// built, its verdict on an archive and the packer program itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/file_system.h"
#include "support/zip_builder.h"
#include "unzip/extract_all.h"
#include "unzip/scratch_folder.h"

#ifdef SFX_HOSTILE_WITH_PACKER
#include <sys/wait.h>

#include <cstdio>
#include <utility>

#include "archive_check.h"
#endif

namespace sfx::testing {

struct Scene {
  ScratchFolder dir;

  AnsiText Archive(const std::string& bytes, const std::string& name = "archive.zip") {
    WriteBytes(dir.Native(name), bytes);
    return dir.Ansi(name);
  }
  std::int32_t Extract(const std::string& zip, const std::string& target = "out") {
    const AnsiText archive = Archive(zip);
    // As the installer runs it: the next entries read ahead on a thread.
    unzip::ExtractExtras extras;
    extras.threads = &host::RealThreads();
    return unzip::ExtractAll(host::RealFileSystem(), archive, dir.Ansi(target), [](std::int32_t) { return true; },
                             extras);
  }
  std::filesystem::path Out(const std::string& relative) const { return dir.Native("out/" + relative); }
};

// The packer refuses the archive with a message holding `reason`. Only
// where the packer is built (natively): the cross-built run checks the
// installer's side alone.
inline void PackerRefuses(Scene& scene, const std::string& zip, const std::string& reason) {
#ifdef SFX_HOSTILE_WITH_PACKER
  WriteBytes(scene.dir.Native("checked.zip"), zip);
  const std::string verdict = packer::CheckArchiveEntries(scene.dir.Native("checked.zip").string());
  EXPECT_FALSE(verdict.empty());
  EXPECT_NE(verdict.find(reason), std::string::npos) << verdict;
#else
  (void)scene;
  (void)zip;
  (void)reason;
#endif
}

#ifdef SFX_HOSTILE_WITH_PACKER
// Runs the packer program; its exit code and what it printed.
inline std::pair<int, std::string> RunPacker(const std::string& arguments) {
  const std::string command = std::string("\"") + SFX_PACKER_PATH + "\" " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buf[4096];
  std::size_t n;
  while (pipe && (n = std::fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
  const int status = pipe ? pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Appended piece by piece: gcc 12 warns falsely about "'" + text + "'".
inline std::string Quoted(const std::filesystem::path& p) {
  std::string quoted = "'";
  quoted += p.string();
  quoted += '\'';
  return quoted;
}

#endif

}  // namespace sfx::testing
