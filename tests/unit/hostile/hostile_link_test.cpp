// Links planted in the target folder before extraction, one row each: the
// extraction ends with its documented result and whatever the link points
// at outside the target is as it was before.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hostile/hostile_scene.h"
#include "hostile/planted_links.h"
#include "support/case_name.h"

namespace sfx {
namespace {

namespace fs = std::filesystem;
using sfx::testing::FileEntry;
using sfx::testing::FolderEntry;
using sfx::testing::ReadBytes;
using sfx::testing::WriteBytes;
using sfx::testing::ZipEntrySpec;

enum class Link { kSymbolicToFolder, kSymbolicToFile, kHard };

struct LinkCase {
  std::string what;
  Link link;
  std::string planted;  // in the target
  std::string outside;  // what it points at, beside the target
  // The outside file's bytes; none: nothing is there before (for a folder
  // link, an empty folder is).
  std::optional<std::string> outsideBytes;
  bool outsideReadOnly;
  std::vector<ZipEntrySpec> entries;
  std::int32_t result;
  std::string installed;  // the file the archive's first file entry must give, or empty
};

// What a path outside the target holds: whether it exists, its bytes or its
// folder's names, its attributes.
std::string Snapshot(const fs::path& path) {
  if (!fs::exists(fs::symlink_status(path))) return "absent";
  if (fs::is_directory(path)) {
    std::string names = "folder:";
    for (const auto& e : fs::directory_iterator(path)) names += e.path().filename().string() + "/";
    return names;
  }
  return "file:" + ReadBytes(path) + ":" + std::to_string(sfx::testing::ProbeAttributes(path));
}

std::vector<LinkCase> Cases() {
  return {
      {"a symbolic link to an outside folder where a folder goes", Link::kSymbolicToFolder, "app", "outside",
       std::nullopt, false, {FolderEntry("app/"), FileEntry("app/evil.txt", "x")}, 0, ""},
      {"a symbolic link to an outside read-only file where a file goes", Link::kSymbolicToFile, "a.txt",
       "victim.txt", "precious", true, {FileEntry("a.txt", "overwritten")}, 0, ""},
      {"a dangling symbolic link where a file goes", Link::kSymbolicToFile, "a.txt", "created.txt", std::nullopt,
       false, {FileEntry("a.txt", "x")}, 0, ""},
      // Replaced by a new file, never written through.
      {"a hard link where a file goes", Link::kHard, "a.txt", "victim.txt", "precious", false,
       {FileEntry("a.txt", "installed")}, 1, "installed"},
  };
}

class HostileLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(HostileLink, LeavesWhatItPointsAtAlone) {
  const LinkCase& c = GetParam();
  sfx::testing::Scene s;
  const fs::path outside = s.dir.Native(c.outside);
  if (c.link == Link::kSymbolicToFolder) fs::create_directories(outside);
  if (c.outsideBytes) WriteBytes(outside, *c.outsideBytes);
  if (c.outsideReadOnly) fs::permissions(outside, fs::perms::owner_read);
  fs::create_directories(s.dir.Native("out"));
  const bool planted = c.link == Link::kHard
                           ? sfx::testing::PlantHardLink(s.Out(c.planted), outside)
                           : sfx::testing::PlantSymbolicLink(s.Out(c.planted), outside,
                                                             c.link == Link::kSymbolicToFolder);
  if (!planted) GTEST_SKIP() << "this kind of link cannot be made here";
  const std::string before = Snapshot(outside);

  EXPECT_EQ(s.Extract(sfx::testing::BuildZip(c.entries)), c.result);
  EXPECT_EQ(Snapshot(outside), before);
  if (!c.installed.empty()) {
    EXPECT_EQ(ReadBytes(s.Out(c.entries.front().name)), c.installed);
  }
  if (c.outsideReadOnly) fs::permissions(outside, fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileLink, ::testing::ValuesIn(Cases()), sfx::testing::CaseWhat());

}  // namespace
}  // namespace sfx
