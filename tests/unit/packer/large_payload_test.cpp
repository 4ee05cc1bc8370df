// Payloads past the size the packer holds an entry in memory for (32 MiB):
// large fixtures, so these run with the large tests, not the quick command.
#include <gtest/gtest.h>

#include <string>

#include "packer_test_support.h"
#include "sfxkit/integrity_salt.h"
#include "support/minimal_pe.h"

namespace sfx::packer::test {
namespace {

TEST_F(PackerTest, FolderZippedStraightIntoInstallerAndBlockReadsBackWhole) {
  // A stand-in stub whose one section (0x60 bytes at 0x200) ends the file
  // and holds the salt.
  std::string stub = sfx::testing::MinimalPe({{0x60, 0x200}}, 0x200);
  stub += std::string(kIntegritySalt) + std::string(0x60 - kIntegritySalt.size(), '\0');
  Write("stub.exe", stub);
  // Stored, the large file is more than an entry held in memory until it
  // is complete: it goes to both files as it comes and is hashed from there.
  std::string large(34u << 20, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 2654435761u) >> 13);
  Write("in/App/large.bin", large);
  for (int i = 0; i < 50; ++i) Write("in/App/s/" + std::to_string(i) + ".txt", std::string(100 + i, 'a' + i % 26));
  const Args args = {"build", "--dir", Path("in"), "--name", "App", "--level", "0",
                     "--stub", Path("stub.exe"), "--block-out", Path("block.bin"), "-o"};
  Args first = args, second = args;
  first.push_back(Path("setup.exe"));
  second.push_back(Path("again.exe"));
  const auto o = Sfxkit(first);
  ASSERT_EQ(o.code, 0) << o.err;
  const std::string installer = Read("setup.exe");
  EXPECT_EQ(installer.substr(0, stub.size()), stub);
  EXPECT_EQ(installer.substr(stub.size()), Read("block.bin"));
  EXPECT_EQ(Sfxkit({"verify", Path("setup.exe")}).code, 0);
  ASSERT_EQ(Sfxkit({"extract", Path("setup.exe"), "-d", Path("out")}).code, 0);
  EXPECT_EQ(Read("out/App/large.bin"), large);
  EXPECT_EQ(Read("out/App/s/49.txt"), std::string(149, 'a' + 49 % 26));
  ASSERT_EQ(Sfxkit(second).code, 0);
  EXPECT_EQ(Read("again.exe"), installer);
}

TEST_F(PackerTest, SmallFilesDeflatedWholeAndLargeOnesInPiecesExtractAsTheyWere) {
  // Many small files (deflated whole) around one deflated in pieces that is
  // also past the size held in memory, and an empty one.
  std::string large(33u << 20, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 7919) >> 5);
  Write("in/App/big.bin", large);
  Write("in/App/empty.txt", "");
  for (int i = 0; i < 300; ++i) Write("in/App/s/" + std::to_string(i) + ".txt", std::string(i * 13, 'a' + i % 26));
  ASSERT_EQ(Sfxkit({"build", "--dir", Path("in"), "--name", "A", "--block-out", Path("b.bin")}).code, 0);
  const auto o = Sfxkit({"extract", Path("b.bin"), "-d", Path("out")});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(Read("out/App/big.bin"), large);
  EXPECT_TRUE(fs::exists(Path("out/App/empty.txt")));
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(Read("out/App/s/" + std::to_string(i) + ".txt"), std::string(i * 13, 'a' + i % 26)) << i;
}

}  // namespace
}  // namespace sfx::packer::test
