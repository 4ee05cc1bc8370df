// The whole-file operations on the platform's real file system, in a fresh
// folder of their own.
#include "host/file_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Large entries are inflated straight into their files mapped, from their
// compressed bytes mapped; a mapping that cannot be made, or is undone,
// leaves a file that is written as ever.
TEST_F(FileOperationsTest, FilesMapForReadingAndWriting) {
  std::string bytes(300000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  {
    // Read-only from the start, as entries made on Windows are created.
    OpenedFile out = files_.CreateForMapping(Path("m.bin"), kAttrReadOnly);
    ASSERT_TRUE(out);
    std::unique_ptr<FileView> view = out->MapForWriting(bytes.size());
    ASSERT_TRUE(view);
    ASSERT_EQ(view->size(), bytes.size());
    std::copy(bytes.begin(), bytes.end(), view->data());
    view.reset();
    EXPECT_TRUE(out->Close());
  }
  EXPECT_EQ(Read("m.bin"), bytes);
  EXPECT_TRUE(files_.SetAttributes(Path("m.bin"), kAttrNormal));  // for the clean-up

  OpenedFile in = files_.OpenRead(Path("m.bin"));
  ASSERT_TRUE(in);
  // From a byte that starts no page, up to the last byte; never past it.
  std::unique_ptr<FileView> part = in->MapForReading(70001, bytes.size() - 70001);
  ASSERT_TRUE(part);
  EXPECT_EQ(std::string(part->data(), part->size()), bytes.substr(70001));
  EXPECT_FALSE(in->MapForReading(70001, bytes.size() - 70000));
  EXPECT_FALSE(in->MapForReading(bytes.size() + 1, 1));
  part.reset();
  EXPECT_TRUE(in->Close());

  {
    // A view given up and the file cut back: it is written as ever.
    OpenedFile again = files_.CreateForMapping(Path("again.bin"), kAttrNormal);
    ASSERT_TRUE(again);
    std::unique_ptr<FileView> view = again->MapForWriting(5000);
    ASSERT_TRUE(view);
    std::fill(view->data(), view->data() + view->size(), 'x');
    view.reset();
    ASSERT_TRUE(again->Truncate(0));
    ASSERT_TRUE(again->Write("tail", 4));
    EXPECT_TRUE(again->Close());
  }
  EXPECT_EQ(Read("again.bin"), "tail");

  {
    // Created only for writing: no mapping, and the file is untouched.
    OpenedFile plain = files_.Create(Path("plain.bin"), kAttrNormal);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->MapForWriting(5000));
    ASSERT_TRUE(plain->Write("x", 1));
    EXPECT_TRUE(plain->Close());
  }
  EXPECT_EQ(Read("plain.bin"), "x");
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
