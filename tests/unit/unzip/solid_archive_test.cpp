// A solid section installs through the ordinary extraction: the files come
// out as the ZIP holds them, read forward only, and the decoded bytes are
// the ZIP's own whatever the reads' sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <random>
#include <string>

#include "host/file_system.h"
#include "host/forwarding_file_system.h"
#include "support/solid_builder.h"
#include "support/zip_builder.h"
#include "text/byte_buffer.h"
#include "unzip/extract_all.h"
#include "unzip/scratch_folder.h"
#include "unzip/solid_archive_file.h"
#include "unzip/solid_file_system.h"

namespace sfx {
namespace {

using sfx::testing::BuildSolidSection;
using sfx::testing::BuildZip;
using sfx::testing::FileEntry;
using sfx::testing::FolderEntry;

// Text that compresses, and bytes that do not, large enough that the
// decoder's window wraps and entries cross its read-ahead.
std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

std::string Words(std::size_t size) {
  std::string out;
  for (int i = 0; out.size() < size; ++i) out += "line " + std::to_string(i) + " of the installed text\n";
  return out.substr(0, size);
}

std::string SomeTree() {
  return BuildZip({FolderEntry("app/"), FileEntry("app/readme.txt", Words(3000), 0),
                   FileEntry("app/big.bin", Noise(1300 * 1024, 1), 0), FolderEntry("app/sub/"),
                   FileEntry("app/sub/words.txt", Words(900 * 1024), 0), FileEntry("app/sub/empty.txt", "", 0),
                   FileEntry("app/last.txt", Words(70 * 1024), 0)});
}

std::int32_t ExtractSection(testing::ScratchFolder& dir, const std::string& section, std::string* problem = nullptr) {
  testing::WriteBytes(dir.Native("setup.solid"), section);
  unzip::SolidFileSystem solid(host::RealFileSystem(), dir.Ansi("setup.solid"));
  const std::int32_t result =
      unzip::ExtractAll(solid, dir.Ansi("setup.solid"), dir.Ansi("out"), [](std::int32_t) { return true; });
  if (problem) *problem = solid.problem();
  return result;
}

// In one part or several, split inside entries and headers alike; behind
// the x86 filter (the noise holds calls it converts) or not; with the
// copies and the tail packed, or plain as earlier installers have them.
TEST(SolidArchiveTest, EveryFileComesOutAsTheZipHoldsIt) {
  struct Form {
    std::size_t parts;
    std::uint32_t version;
    std::uint32_t filter;
  };
  for (const Form form : {Form{1, 3, 0}, Form{2, 3, 1}, Form{7, 3, 1}, Form{1, 2, 0}, Form{2, 2, 0}}) {
    SCOPED_TRACE(::testing::Message() << form.parts << " parts, layout " << form.version << ", filter " << form.filter);
    testing::ScratchFolder dir;
    std::string problem;
    testing::SolidParts split;
    split.partCount = form.parts;
    split.version = form.version;
    split.filter = form.filter;
    ASSERT_EQ(ExtractSection(dir, BuildSolidSection(SomeTree(), split), &problem), unzip::kExtractDone) << problem;
    EXPECT_EQ(testing::ReadBytes(dir.Native("out/app/readme.txt")), Words(3000));
    EXPECT_EQ(testing::ReadBytes(dir.Native("out/app/big.bin")), Noise(1300 * 1024, 1));
    EXPECT_EQ(testing::ReadBytes(dir.Native("out/app/sub/words.txt")), Words(900 * 1024));
    EXPECT_EQ(testing::ReadBytes(dir.Native("out/app/sub/empty.txt")), "");
    EXPECT_EQ(testing::ReadBytes(dir.Native("out/app/last.txt")), Words(70 * 1024));
  }
}

// Gives the section's file through a wrapper that counts the bytes read.
class CountingFile final : public host::File {
 public:
  CountingFile(std::unique_ptr<host::File> inner, std::uint64_t* count) : inner_(std::move(inner)), count_(count) {}
  std::int64_t Read(void* into, std::size_t size) override {
    const std::int64_t n = inner_->Read(into, size);
    if (n > 0) *count_ += static_cast<std::uint64_t>(n);
    return n;
  }
  host::FileStatus Write(const void* from, std::size_t size) override { return inner_->Write(from, size); }
  bool Seek(std::int64_t offset, host::SeekFrom from) override { return inner_->Seek(offset, from); }
  std::int64_t Tell() override { return inner_->Tell(); }
  bool IsDiskFile() override { return inner_->IsDiskFile(); }
  bool SetTimes(const host::FileTime& c, const host::FileTime& a, const host::FileTime& w) override {
    return inner_->SetTimes(c, a, w);
  }
  bool SetAttributes(std::uint32_t attributes) override { return inner_->SetAttributes(attributes); }
  host::FileStatus Close() override { return inner_->Close(); }

 private:
  std::unique_ptr<host::File> inner_;
  std::uint64_t* count_;
};

class CountingFileSystem final : public host::ForwardingFileSystem {
 public:
  using host::ForwardingFileSystem::ForwardingFileSystem;
  host::OpenedFile OpenRead(const AnsiText& path) override {
    host::OpenedFile opened = host::ForwardingFileSystem::OpenRead(path);
    if (opened) opened.file = std::make_unique<CountingFile>(std::move(opened.file), &bytesRead.emplace_back());
    return opened;
  }
  std::deque<std::uint64_t> bytesRead;  // by each opening, in turn
};

// Counting the entries reads every local header before the extraction
// starts at the first: the copies answer those reads, so the opening that
// extracts reads the section, and with it the stream, once, though the
// headers lie far past the decoder's window. (An earlier opening looks at
// the archive's first bytes only.)
TEST(SolidArchiveTest, TheStreamIsDecodedOnce) {
  testing::ScratchFolder dir;
  const std::string section = BuildSolidSection(SomeTree());
  testing::WriteBytes(dir.Native("setup.solid"), section);
  CountingFileSystem counting(host::RealFileSystem());
  unzip::SolidFileSystem solid(counting, dir.Ansi("setup.solid"));
  ASSERT_EQ(unzip::ExtractAll(solid, dir.Ansi("setup.solid"), dir.Ansi("out"), [](std::int32_t) { return true; }),
            unzip::kExtractDone)
      << solid.problem();
  EXPECT_EQ(testing::ReadBytes(dir.Native("out/app/last.txt")), Words(70 * 1024));
  ASSERT_FALSE(counting.bytesRead.empty());
  EXPECT_EQ(*std::max_element(counting.bytesRead.begin(), counting.bytesRead.end()), section.size());
}

TEST(SolidArchiveTest, AZipSmallerThanThePlainTailNeedsNoStream) {
  testing::ScratchFolder dir;
  const std::string zip = BuildZip({FolderEntry("app/"), FileEntry("app/a.txt", "hello", 0)});
  const std::string section = BuildSolidSection(zip);
  EXPECT_EQ(text::ReadLe32(section, 20), 0u);  // no parts
  ASSERT_EQ(ExtractSection(dir, section), unzip::kExtractDone);
  EXPECT_EQ(testing::ReadBytes(dir.Native("out/app/a.txt")), "hello");
}

// A small stream whose header claims the largest dictionary: the decoder
// takes what the stream can reach back over, not what it claims.
TEST(SolidArchiveTest, TheDecoderTakesNoMoreDictionaryThanThePartNeeds) {
  testing::ScratchFolder dir;
  const std::string zip = SomeTree();
  testing::SolidParts claims;
  claims.claimedDictionary = unzip::kMaxSolidDictionary;
  const std::string section = BuildSolidSection(zip, claims);
  testing::WriteBytes(dir.Native("s"), section);
  host::OpenedFile raw = host::RealFileSystem().OpenRead(dir.Ansi("s"));
  ASSERT_TRUE(raw);
  std::string problem;
  auto file = unzip::SolidArchiveFile::Open(std::move(raw.file), section.size(), &problem);
  ASSERT_TRUE(file) << problem;
  EXPECT_EQ(file->layout().dictionary, unzip::kMaxSolidDictionary);
  EXPECT_GT(file->largestDecoderBlock(), zip.size() - (1u << 20));
  EXPECT_LT(file->largestDecoderBlock(), zip.size() + (1u << 20));
  std::string got(zip.size(), '\0');
  for (std::size_t done = 0; done < got.size();) {
    const std::int64_t n = file->Read(got.data() + done, got.size() - done);
    ASSERT_GT(n, 0) << file->problem();
    done += static_cast<std::size_t>(n);
  }
  EXPECT_EQ(got, zip);
}

// The decoded file read front to back in awkward steps gives the ZIP's
// bytes; a step back within the kept window still reads, one further starts
// the stream over, and a second one is refused.
TEST(SolidArchiveTest, ReadsGiveTheZipsBytesAndGoBackOnlyAsFarAsTheWindowKeeps) {
  testing::ScratchFolder dir;
  const std::string zip = SomeTree();
  testing::WriteBytes(dir.Native("s"), BuildSolidSection(zip));
  host::OpenedFile raw = host::RealFileSystem().OpenRead(dir.Ansi("s"));
  ASSERT_TRUE(raw);
  std::string problem;
  auto file = unzip::SolidArchiveFile::Open(std::move(raw.file), BuildSolidSection(zip).size(), &problem);
  ASSERT_TRUE(file) << problem;
  std::string got;
  char buf[70001];
  for (std::size_t step = 1;; step = step * 7 % 70001 + 1) {
    const std::int64_t n = file->Read(buf, step);
    ASSERT_GE(n, 0) << file->problem();
    if (n == 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(got, zip);

  host::OpenedFile again = host::RealFileSystem().OpenRead(dir.Ansi("s"));
  file = unzip::SolidArchiveFile::Open(std::move(again.file), BuildSolidSection(zip).size(), &problem);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->Seek(2000 * 1024, host::SeekFrom::kBegin));
  ASSERT_EQ(file->Read(buf, 16), 16);
  ASSERT_TRUE(file->Seek(2000 * 1024 - 100 * 1024, host::SeekFrom::kBegin));
  ASSERT_EQ(file->Read(buf, 16), 16);
  EXPECT_EQ(std::string(buf, 16), zip.substr(2000 * 1024 - 100 * 1024, 16));
  ASSERT_TRUE(file->Seek(0, host::SeekFrom::kBegin));
  ASSERT_EQ(file->Read(buf, 16), 16) << file->problem();
  EXPECT_EQ(std::string(buf, 16), zip.substr(0, 16));
  ASSERT_TRUE(file->Seek(2000 * 1024, host::SeekFrom::kBegin));
  ASSERT_EQ(file->Read(buf, 16), 16);
  ASSERT_TRUE(file->Seek(0, host::SeekFrom::kBegin));
  EXPECT_EQ(file->Read(buf, 16), -1);
  EXPECT_NE(file->problem().find("second time"), std::string::npos) << file->problem();
  // Bytes still in the window, the plain tail: nothing reads after damage.
  ASSERT_TRUE(file->Seek(2000 * 1024, host::SeekFrom::kBegin));
  EXPECT_EQ(file->Read(buf, 16), -1);
  ASSERT_TRUE(file->Seek(-22, host::SeekFrom::kEnd));
  EXPECT_EQ(file->Read(buf, 16), -1);
}

}  // namespace
}  // namespace sfx
