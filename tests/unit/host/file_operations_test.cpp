// The whole-file operations on the platform's real file system, in a fresh
// folder of their own.
#include "host/file_operations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sfx::host {
namespace {

namespace fs = std::filesystem;

class FileOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("sfx-fileops-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  // The seam's Windows-style path of a file under the test folder.
  AnsiText Path(const std::string& relative) const {
    std::string p = (root_ / relative).string();
    for (char& c : p) c = c == '/' ? '\\' : c;
    return p;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path root_;
  FileSystem& files_ = RealFileSystem();
};

TEST_F(FileOperationsTest, WritesAndReplacesWholeFiles) {
  const ByteBuffer data("a\0b", 3);
  ASSERT_EQ(WriteBytesToFile(files_, Path("x.bin"), data), 1);
  EXPECT_EQ(Read("x.bin"), data);
  ASSERT_EQ(WriteBytesToFile(files_, Path("x.bin"), "new"), 1);
  EXPECT_EQ(Read("x.bin"), "new");
  ASSERT_EQ(WriteBytesToFile(files_, Path("empty.bin"), ""), 1);
  EXPECT_TRUE(fs::exists(root_ / "empty.bin"));
  EXPECT_EQ(fs::file_size(root_ / "empty.bin"), 0u);
}

TEST_F(FileOperationsTest, MissingFolderFailsAndCreatesNothing) {
  EXPECT_EQ(WriteBytesToFile(files_, Path("missing/x.bin"), "data"), 0);
  EXPECT_FALSE(fs::exists(root_ / "missing"));
  EXPECT_EQ(WriteBytesToFile(files_, "", "data"), 0);
}

TEST_F(FileOperationsTest, FailuresSayWhatFailedWhereAndWhy) {
  const FileStatus missing = WriteWholeFile(files_, Path("missing/x.bin"), "data");
  EXPECT_EQ(missing.failed, FileStep::kCreate);
  EXPECT_EQ(missing.path, Path("missing/x.bin"));
  EXPECT_NE(missing.osError, 0u);
  EXPECT_NE(DescribeFileStatus(missing).find("cannot create " + Path("missing/x.bin")), std::string::npos);
  EXPECT_TRUE(WriteWholeFile(files_, Path("ok.bin"), "data"));
  EXPECT_EQ(files_.RemoveFile(Path("none.bin")).failed, FileStep::kRemove);
  EXPECT_EQ(files_.CreateFolder(Path("a/b")).failed, FileStep::kCreateFolder);
  EXPECT_EQ(DescribeFileStatus(FileStatus::Ok()), "ok");
}

TEST_F(FileOperationsTest, ExistsForFilesAndFoldersButNotWithATrailingBackslash) {
  fs::create_directories(root_ / "folder");
  ASSERT_EQ(WriteBytesToFile(files_, Path("folder/f.txt"), "1"), 1);
  EXPECT_EQ(PathExists(files_, Path("folder")), 1);
  EXPECT_EQ(PathExists(files_, Path("folder/f.txt")), 1);
  EXPECT_EQ(PathExists(files_, Path("folder") + "\\"), 0);
  EXPECT_EQ(PathExists(files_, Path("nothing")), 0);
}

TEST_F(FileOperationsTest, RemovesFilesButNeverFolders) {
  fs::create_directories(root_ / "folder");
  ASSERT_EQ(WriteBytesToFile(files_, Path("f.txt"), "1"), 1);
  EXPECT_NE(RemoveFile(files_, Path("f.txt")), 0);
  EXPECT_FALSE(fs::exists(root_ / "f.txt"));
  EXPECT_EQ(RemoveFile(files_, Path("f.txt")), 0);
  EXPECT_EQ(RemoveFile(files_, Path("folder")), 0);
  EXPECT_TRUE(fs::exists(root_ / "folder"));
}

}  // namespace
}  // namespace sfx::host
