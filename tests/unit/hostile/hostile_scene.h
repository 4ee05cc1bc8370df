#pragma once
// What every hostile case runs in: a fresh folder whose "out" is the target
// (anything else in it is outside the target), and the packer's verdict on
// an archive where the packer is built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/file_system.h"
#include "support/zip_builder.h"
#include "unzip/extract_all.h"
#include "unzip/scratch_folder.h"

#ifdef SFX_HOSTILE_WITH_PACKER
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
    return unzip::ExtractAll(host::RealFileSystem(), archive, dir.Ansi(target), [](std::int32_t) { return true; });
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

}  // namespace sfx::testing
