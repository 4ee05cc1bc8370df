// Zipping a folder on every core: whole files and files cut into pieces
// deflated apart into one stream, read back by an independent inflater.
#include "folder_zip.h"

#include <minizip/unzip.h>

#include <libdeflate.h>
#include <zlib.h>

#include <map>
#include <random>

#include "packer_test_support.h"
#include "parallel_deflate.h"

namespace sfx::packer::test {
namespace {

class MemoryOutput final : public ArchiveOutput {
 public:
  bool WriteAt(std::uint64_t offset, ByteView bytes) override {
    if (bytes_.size() < offset + bytes.size()) bytes_.resize(offset + bytes.size());
    bytes_.replace(offset, bytes.size(), bytes.data(), bytes.size());
    return true;
  }
  bool Settled(std::uint64_t) override { return true; }
  std::string bytes_;
};

struct ReadBack {
  std::string data;
  int method = -1;
  std::uint64_t compressedSize = 0;
};

// Every entry through minizip and zlib, which check each CRC-32.
std::map<std::string, ReadBack> Unzip(const std::string& path) {
  std::map<std::string, ReadBack> entries;
  unzFile zip = unzOpen64(path.c_str());
  EXPECT_NE(zip, nullptr);
  if (!zip) return entries;
  for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char name[256];
    EXPECT_EQ(unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
    ReadBack& e = entries[name];
    e.method = static_cast<int>(info.compression_method);
    e.compressedSize = info.compressed_size;
    EXPECT_EQ(unzOpenCurrentFile(zip), UNZ_OK) << name;
    std::string chunk(1 << 16, '\0');
    for (int n; (n = unzReadCurrentFile(zip, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0;)
      e.data.append(chunk, 0, static_cast<std::size_t>(n));
    EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << name << ": its CRC-32 or its stream";
  }
  unzClose(zip);
  return entries;
}

constexpr std::size_t kWhole = 8u << 20;

// What zlib's deflate at level 6 makes of `data` in one stream.
std::uint64_t DeflatedAlone(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string packed(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                      static_cast<uLong>(data.size()), 6),
            Z_OK);
  return size;
}

class FolderZipTest : public PackerTest {
 protected:
  // Files past 8 MiB in pieces, or up to `mapped` whole from their
  // mapping: the same paths as past the real sizes, on smaller files.
  std::string Zip(const std::vector<FolderEntry>& entries, unsigned threads, std::uint64_t mapped = kWhole) {
    MemoryOutput out;
    EXPECT_EQ(ZipEntries(entries, out, 6, std::time_t{1700000000}, nullptr, {kWhole, threads, mapped}), "");
    return out.bytes_;
  }
};

TEST_F(FolderZipTest, PiecesMakeOneStreamAndTheBytesDoNotDependOnTheThreads) {
  std::mt19937 rng(19);
  const auto noise = [&](std::size_t size) {
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
  };
  const auto text = [&](std::size_t size) {
    static const char* words[] = {"setup ", "folder ", "file ", "install ", "value\n", "the ", "of "};
    std::string s;
    while (s.size() < size) s += words[rng() % 7];
    s.resize(size);
    return s;
  };
  constexpr std::size_t kPiece = ParallelDeflate::kPieceBytes;
  // A 20 KiB block over and over: only the 32 KiB each piece is primed with
  // lets its pieces refer back to the block instead of holding it again.
  const std::string block = noise(20 * 1024);
  std::string repeated;
  while (repeated.size() < kWhole + 2 * kPiece + kPiece / 2) repeated += block;
  // Text and noise in turns, the last piece noise: stored blocks inside
  // the stream, the final one among them.
  const std::string texts[] = {text(4 * kPiece), text(2 * kPiece)};
  const std::string mixed = texts[0] + noise(2 * kPiece + 1000) + texts[1] + noise(kPiece + 777);
  const std::map<std::string, std::string> files = {
      {"repeated.bin", repeated}, {"mixed.bin", mixed},   {"small.txt", text(50000)},
      {"noise.bin", noise(70000)}, {"empty.txt", ""},      {"tiny.txt", "x"},
  };
  std::vector<FolderEntry> entries;
  for (const auto& [name, data] : files) {
    Write("in/" + name, data);
    entries.push_back({Path("in/" + name), name, false, data.size(), 1700000000});
  }

  const std::string one = Zip(entries, 1);
  EXPECT_EQ(Zip(entries, 4), one);
  Write("out.zip", one);
  const auto read = Unzip(Path("out.zip"));
  ASSERT_EQ(read.size(), files.size());
  for (const auto& [name, data] : files) ASSERT_EQ(read.at(name).data, data) << name;

  EXPECT_EQ(read.at("noise.bin").method, 0);
  EXPECT_EQ(read.at("noise.bin").compressedSize, 70000u);
  EXPECT_EQ(read.at("small.txt").method, 8);
  EXPECT_LT(read.at("small.txt").compressedSize, 25000u);
  EXPECT_EQ(read.at("repeated.bin").method, 8);
  EXPECT_LT(read.at("repeated.bin").compressedSize, DeflatedAlone(repeated) + block.size());
  // The noise costs its own size and a few bytes per stored block, the
  // text about what deflating it alone gives.
  const std::uint64_t textAlone = DeflatedAlone(texts[0]) + DeflatedAlone(texts[1]);
  EXPECT_EQ(read.at("mixed.bin").method, 8);
  EXPECT_LT(read.at("mixed.bin").compressedSize, 3 * kPiece + 1777 + 300 + textAlone * 102 / 100);
}

}  // namespace
}  // namespace sfx::packer::test

namespace sfx::packer::test {
namespace {

// What libdeflate at level 6 makes of `data` in one stream.
std::uint64_t DeflatedWhole(const std::string& data) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(6);
  std::string packed(libdeflate_deflate_compress_bound(c, data.size()), '\0');
  const std::size_t size = libdeflate_deflate_compress(c, data.data(), data.size(), packed.data(), packed.size());
  libdeflate_free_compressor(c);
  return size;
}

TEST_F(FolderZipTest, FilesPastTheWholeSizeAreDeflatedWholeFromTheirMapping) {
  std::mt19937 rng(23);
  std::string text;
  while (text.size() < kWhole + (1u << 20)) text += "install folder " + std::to_string(rng() % 100000) + " value\n";
  std::string noise(kWhole + 3, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  const std::map<std::string, std::string> files = {{"a.log", text}, {"b.bin", noise}, {"c.txt", "small"}};
  std::vector<FolderEntry> entries;
  for (const auto& [name, data] : files) {
    Write("in/" + name, data);
    entries.push_back({Path("in/" + name), name, false, data.size(), 1700000000});
  }

  const std::string one = Zip(entries, 1, 4 * kWhole);
  EXPECT_EQ(Zip(entries, 4, 4 * kWhole), one);
  Write("out.zip", one);
  const auto read = Unzip(Path("out.zip"));
  ASSERT_EQ(read.size(), files.size());
  for (const auto& [name, data] : files) ASSERT_EQ(read.at(name).data, data) << name;
  // One libdeflate stream, not pieces; the noise stored as it is.
  EXPECT_EQ(read.at("a.log").method, 8);
  EXPECT_EQ(read.at("a.log").compressedSize, DeflatedWhole(text));
  EXPECT_EQ(read.at("b.bin").method, 0);
  EXPECT_EQ(read.at("b.bin").compressedSize, noise.size());
}

}  // namespace
}  // namespace sfx::packer::test
