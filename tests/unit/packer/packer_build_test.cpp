// The packer's build, verify and info commands on real files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>

#include "app/overlay_locator.h"
#include "app/package_loader.h"
#include "app/package_tags.h"
#include "commands.h"

namespace sfx::packer {
namespace {

namespace fs = std::filesystem;

class PackerTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sfxkit-packer-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The smallest archive the installer accepts: one local header whose
    // name is non-empty (the bytes after it do not matter to the packer).
    std::string zip("PK\3\4", 4);
    zip += std::string(26, '\0');
    zip[26] = 5;
    zip += "a.txt";
    Write("app.zip", zip);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  int Build(Args extra) const {
    Args args = {"--zip", Path("app.zip"), "--block-out", Path("block.bin")};
    args.insert(args.end(), extra.begin(), extra.end());
    return CommandBuild(args);
  }

  fs::path dir_;
};

TEST_F(PackerTest, UtfTextsArriveAsCodePage936WithWindowsLineBreaks) {
  Write("licence.txt", "\xEF\xBB\xBF\xE7\xAC\xAC\xE4\xB8\x80\n\xE7\xAC\xAC\xE4\xBA\x8C\r\n");  // BOM 第一 LF 第二 CRLF
  ASSERT_EQ(Build({"--name", "\xE6\xB5\x8B\xE8\xAF\x95", "--licence", Path("licence.txt"), "--kill", "a.exe,b.exe",
                   "--shortcut", "App\\a.exe||desc", "--run", "App\\a.exe", "--error-page", "https://example.invalid/"}),
            0);
  const std::string file = Read("block.bin");
  const auto package = FindPackage(file);
  ASSERT_TRUE(package);
  const auto loaded = LoadPackage(*package, "setup.exe");
  ASSERT_TRUE(std::holds_alternative<PackageSettings>(loaded));
  const auto& s = std::get<PackageSettings>(loaded);
  EXPECT_EQ(s.softwareName, "\xB2\xE2\xCA\xD4");                            // 测试
  EXPECT_EQ(s.licenceText, "\xB5\xDA\xD2\xBB\r\n\xB5\xDA\xB6\xFE\r\n");  // 第一 第二
  EXPECT_EQ(s.processesToEnd, "a.exe,b.exe");
  EXPECT_EQ(s.shortcutSpec, "App\\a.exe||desc");
  EXPECT_EQ(s.runAfterInstall, "App\\a.exe");
  EXPECT_EQ(s.archive, Read("app.zip"));
}

TEST_F(PackerTest, InstallerIsTheStubFollowedByTheBlock) {
  // A stand-in stub: a PE image whose only section ends the file.
  std::string stub(0x40, '\0');
  stub[0] = 'M', stub[1] = 'Z', stub[0x3C] = 0x40;
  stub += std::string("PE\0\0", 4) + std::string(20, '\0');
  stub[0x46] = 1;
  std::string section(40, '\0');
  section[16] = 0x10, section[21] = 0x02;  // 16 bytes at 0x200
  stub += section;
  stub.resize(0x210, '\0');
  Write("stub.exe", stub);
  ASSERT_EQ(Build({"--name", "App", "--stub", Path("stub.exe"), "-o", Path("setup.exe")}), 0);
  const std::string installer = Read("setup.exe");
  EXPECT_EQ(installer.substr(0, stub.size()), stub);
  EXPECT_EQ(installer.substr(stub.size()), Read("block.bin"));
  EXPECT_EQ(fs::status(Path("setup.exe")).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_EQ(CommandVerify({Path("setup.exe")}), 0);
  EXPECT_EQ(CommandInfo({Path("setup.exe"), "--json"}), 0);

  // A stub that already carries bytes after its sections is refused.
  Write("used.exe", installer);
  EXPECT_EQ(Build({"--name", "App", "--stub", Path("used.exe"), "-o", Path("again.exe")}), 2);
  EXPECT_FALSE(fs::exists(Path("again.exe")));
}

TEST_F(PackerTest, VerifyRefusesADamagedInstaller) {
  ASSERT_EQ(Build({"--name", "App"}), 0);
  std::string block = Read("block.bin");
  block[block.find("a.txt")] = 'b';
  Write("damaged.bin", block);
  EXPECT_EQ(CommandVerify({Path("block.bin")}), 0);
  EXPECT_EQ(CommandVerify({Path("damaged.bin")}), 1);
  EXPECT_EQ(CommandVerify({Path("missing.bin")}), 2);
}

struct RefusalCase {
  const char* what;
  Args args;
};

class PackerRefusalTest : public PackerTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(PackerRefusalTest, RefusesWithExitCode2AndWritesNothing) {
  Write("empty.zip", "");
  Write("notzip.zip", std::string(40, 'x'));
  std::string noName("PK\3\4", 4);
  noName += std::string(40, '\0');
  Write("noname.zip", noName);
  Write("emoji.txt", "line one\nline \xF0\x9F\x98\x80\n");
  Write("tagged.ico", std::string("\0\0\1\0", 4) + std::string(tags::kCoverStart));
  Args args = GetParam().args;
  for (auto& a : args)
    if (a.rfind("@", 0) == 0) a = Path(a.substr(1));
  EXPECT_EQ(CommandBuild(args), 2) << GetParam().what;
  EXPECT_FALSE(fs::exists(Path("out.bin"))) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackerRefusalTest,
    testing::Values(
        RefusalCase{"no name", {"--zip", "@app.zip", "--block-out", "@out.bin"}},
        RefusalCase{"name with a path character", {"--zip", "@app.zip", "--name", "a:b", "--block-out", "@out.bin"}},
        RefusalCase{"empty archive", {"--zip", "@empty.zip", "--name", "A", "--block-out", "@out.bin"}},
        RefusalCase{"not a ZIP", {"--zip", "@notzip.zip", "--name", "A", "--block-out", "@out.bin"}},
        RefusalCase{"first entry without a name", {"--zip", "@noname.zip", "--name", "A", "--block-out", "@out.bin"}},
        RefusalCase{"character outside code page 936",
                    {"--zip", "@app.zip", "--name", "A", "--licence", "@emoji.txt", "--block-out", "@out.bin"}},
        RefusalCase{"a tag's bytes inside a content",
                    {"--zip", "@app.zip", "--name", "A", "--icon", "@tagged.ico", "--block-out", "@out.bin"}},
        RefusalCase{"unknown option", {"--zip", "@app.zip", "--name", "A", "--bogus", "--block-out", "@out.bin"}},
        RefusalCase{"bad architecture", {"--zip", "@app.zip", "--name", "A", "--arch", "arm", "--block-out", "@out.bin"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace sfx::packer
