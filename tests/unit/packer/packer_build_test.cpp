// The packer's build, verify and info commands on real files.
#include <gtest/gtest.h>

#include "support/case_name.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>

#include "app/overlay_locator.h"
#include "app/package_loader.h"
#include "app/package_tags.h"
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include "commands.h"
#include "sfxkit/integrity_salt.h"

namespace sfx::packer {
namespace {

namespace fs = std::filesystem;

class PackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sfxkit-packer-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteZip("app.zip", {{"App/", ""}, {"App/a.txt", "hello"}});
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Entry {
    std::string name;
    std::string data;
    int method = Z_DEFLATED;
  };
  // A real archive with exactly these entries, in this order.
  void WriteZip(const std::string& name, const std::vector<Entry>& entries) const {
    zipFile zip = zipOpen64(Path(name).c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& e : entries) {
      zip_fileinfo info{};
      info.external_fa = e.name.back() == '/' ? 0x10 : 0x20;
      ASSERT_EQ(zipOpenNewFileInZip64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.method,
                                      e.method ? 6 : 0, 0),
                ZIP_OK);
      zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size()));
      zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
  }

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
  stub.resize(0x200, '\0');
  stub += std::string(kIntegritySalt).substr(0, 16);  // the section's bytes
  Write("nosalt.exe", stub);
  EXPECT_EQ(Build({"--name", "App", "--stub", Path("nosalt.exe"), "-o", Path("setup.exe")}), 2);
  // A real stub carries the salt it hashes with among its bytes.
  stub.resize(0x200);
  section[16] = 0x60;
  stub.replace(0x40 + 24, 40, section);
  stub += std::string(kIntegritySalt) + std::string(0x60 - kIntegritySalt.size(), '\0');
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
  block[block.find("App/a.txt")] = 'B';
  Write("damaged.bin", block);
  EXPECT_EQ(CommandVerify({Path("block.bin")}), 0);
  EXPECT_EQ(CommandVerify({Path("damaged.bin")}), 1);
  EXPECT_EQ(CommandVerify({Path("missing.bin")}), 2);
}

struct RefusalCase {
  const char* what;
  Args args;
};

class PackerRefusalTest : public PackerTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PackerRefusalTest, RefusesWithExitCode2AndWritesNothing) {
  Write("empty.zip", "");
  Write("notzip.zip", std::string(40, 'x'));
  std::string noName("PK\3\4", 4);
  noName += std::string(40, '\0');
  Write("noname.zip", noName);
  Write("emoji.txt", "line one\nline \xF0\x9F\x98\x80\n");
  Write("tagged.ico", std::string("\0\0\1\0", 4) + std::string(tags::kCoverStart));
  WriteZip("nofolder.zip", {{"App/", ""}, {"App/sub/a.txt", "x"}});
  WriteZip("slip.zip", {{"../evil.txt", "x"}});
  WriteZip("drive.zip", {{"C:/evil.txt", "x"}});
  WriteZip("bzip.zip", {{"a.txt", "x", 0}});
  // Mark the stored entry as compressed with method 12, which writers here
  // do not offer.
  std::string bzip = Read("bzip.zip");
  bzip[8] = 12;
  bzip[bzip.find("PK\1\2") + 10] = 12;
  Write("bzip.zip", bzip);
  WriteZip("none.zip", {});
  Args args = GetParam().args;
  for (auto& a : args)
    if (a.rfind("@", 0) == 0) a = Path(a.substr(1));
  EXPECT_EQ(CommandBuild(args), 2) << GetParam().what;
  EXPECT_FALSE(fs::exists(Path("out.bin"))) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackerRefusalTest,
    ::testing::Values(
        RefusalCase{"no name", {"--zip", "@app.zip", "--block-out", "@out.bin"}},
        RefusalCase{"name with a path character", {"--zip", "@app.zip", "--name", "a:b", "--block-out", "@out.bin"}},
        RefusalCase{"empty archive", {"--zip", "@empty.zip", "--name", "A", "--block-out", "@out.bin"}},
        RefusalCase{"not a ZIP", {"--zip", "@notzip.zip", "--name", "A", "--block-out", "@out.bin"}},
        RefusalCase{"first entry without a name", {"--zip", "@noname.zip", "--name", "A", "--block-out", "@out.bin"}},
        RefusalCase{"character outside code page 936",
                    {"--zip", "@app.zip", "--name", "A", "--licence", "@emoji.txt", "--block-out", "@out.bin"}},
        RefusalCase{"a tag's bytes inside a content",
                    {"--zip", "@app.zip", "--name", "A", "--icon", "@tagged.ico", "--block-out", "@out.bin"}},
        RefusalCase{"file before its folder entry", {"--zip", "@nofolder.zip", "--name", "A", "--block-out", "@out.bin"}},
        RefusalCase{"name climbing out", {"--zip", "@slip.zip", "--name", "A", "--block-out", "@out.bin"}},
        RefusalCase{"name with a drive", {"--zip", "@drive.zip", "--name", "A", "--block-out", "@out.bin"}},
        RefusalCase{"unsupported method", {"--zip", "@bzip.zip", "--name", "A", "--block-out", "@out.bin"}},
        RefusalCase{"archive without entries", {"--zip", "@none.zip", "--name", "A", "--block-out", "@out.bin"}},
        RefusalCase{"both a folder and a ZIP", {"--zip", "@app.zip", "--dir", "@", "--name", "A", "--block-out", "@out.bin"}},
        RefusalCase{"unknown option", {"--zip", "@app.zip", "--name", "A", "--bogus", "--block-out", "@out.bin"}},
        RefusalCase{"bad architecture", {"--zip", "@app.zip", "--name", "A", "--arch", "arm", "--block-out", "@out.bin"}}),
    sfx::testing::CaseWhat());

TEST_F(PackerTest, FolderBecomesAnArchiveWithFoldersFirstAndCodePage936Names) {
  fs::create_directories(dir_ / "in" / "App" / "\xE6\x95\xB0\xE6\x8D\xAE");  // App/数据
  std::ofstream(dir_ / "in" / "App" / "\xE6\x95\xB0\xE6\x8D\xAE" / "b.txt") << "bee";
  std::ofstream(dir_ / "in" / "App" / "a.txt") << "ay";
  ASSERT_EQ(CommandBuild({"--dir", Path("in"), "--name", "App", "--block-out", Path("block.bin")}), 0);
  const std::string file = Read("block.bin");
  const auto package = FindPackage(file);
  ASSERT_TRUE(package);
  const auto loaded = LoadPackage(*package, "setup.exe");
  ASSERT_TRUE(std::holds_alternative<PackageSettings>(loaded));
  Write("out.zip", std::string(std::get<PackageSettings>(loaded).archive));
  unzFile zip = unzOpen64(Path("out.zip").c_str());
  ASSERT_NE(zip, nullptr);
  std::vector<std::string> names;
  for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    char name[300];
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    names.emplace_back(name);
    EXPECT_EQ(info.external_fa >> 16 & 0200, 0200u) << name;  // owner may write: not read-only
  }
  unzClose(zip);
  EXPECT_EQ(names, (std::vector<std::string>{"App/", "App/a.txt", "App/\xCA\xFD\xBE\xDD/", "App/\xCA\xFD\xBE\xDD/b.txt"}));
  // An empty folder has nothing to install.
  fs::create_directories(dir_ / "empty");
  EXPECT_EQ(CommandBuild({"--dir", Path("empty"), "--name", "App", "--block-out", Path("e.bin")}), 2);
}

}  // namespace
}  // namespace sfx::packer
