// The packer's preview, run as a publisher runs it: a cover file in, the
// 94 x 300 canvas out as PNG, compared pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ui/decode_picture.h"
#include "ui/png_writer.h"
#include "unit/ui/picture_fixtures.h"
#include "unit/ui/test_images.h"

namespace sfx::ui {
namespace {

namespace fs = std::filesystem;

// Keeps a path with spaces together as one argument on the shell's command line. The path itself
// must not contain a double quote, as nothing is escaped.
std::string Quoted(const fs::path& path) {
  std::string out(1, '"');
  out += path.string();
  out += '"';
  return out;
}

// Gives each test its own directory, runs the packer there as a child process and decodes the
// out.png it leaves.
class PreviewCommand : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the directory name, so tests of this fixture running side by side
    // do not share files.
    dir_ = fs::temp_directory_path() / ("sfx-preview-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const ByteBuffer& bytes) {
    const fs::path path = dir_ / name;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a packer run reads them. It creates no directories: a name such as "app/readme.txt"
    // needs its folder first.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Runs `sfxkit preview ARGS` (or another command); gives the exit code.
  // What the packer (or, under Windows, cmd when it could not start it:
  // 9009) said is printed when the code is not 0, so a failure says why.
  int Run(const std::string& args, const char* command_name = "preview") {
    // Overwritten by the next Run, so it holds the words of the latest command.
    const fs::path said = dir_ / "said.txt";
#if defined(_WIN32)
    // cmd.exe takes the whole line in one more pair of quotes.
    const std::string command = std::string("\"\"") + SFX_PACKER_PATH + "\" " + command_name + " " + args + " >" +
                                Quoted(said) + " 2>&1\"";
    const int code = std::system(command.c_str());
#else
    const std::string command =
        std::string("\"") + SFX_PACKER_PATH + "\" " + command_name + " " + args + " >" + Quoted(said) + " 2>&1";
    const int status = std::system(command.c_str());
    // Here std::system gives a wait status, not an exit code. A shell ended by a signal becomes
    // -1, which matches none of the codes the tests expect.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    if (code != 0) {
      std::ifstream in(said, std::ios::binary);
      std::cout << "exit " << code << " from: " << command << "\n" << in.rdbuf() << std::endl;
    }
    return code;
  }

  // Reads what the latest Run wrote. A picture that does not decode records a failure and gives a
  // default Picture, so callers assert the size before they look at single pixels.
  Picture Output() {
    auto picture = DecodePicture(test::ReadWholeFile(dir_ / "out.png"));
    EXPECT_TRUE(picture);
    return picture ? *picture : Picture{};
  }

  fs::path dir_;
};

TEST_F(PreviewCommand, IconCoverIsTiledWithItsMaskOnTheButtonFace) {
  // 2 x 2: black (masked out), green / blue, white.
  const ByteBuffer icon = test::IconFile(
      {test::IconEntry{2, 16, 32, test::IconDib32(2, 2, {0x000000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {true, false, false, false})}});
  const fs::path cover = Write("cover.ico", icon);
  ASSERT_EQ(Run("--cover " + Quoted(cover) + " -o " + Quoted(dir_ / "out.png")), 0);
  const Picture out = Output();
  ASSERT_EQ(out.width, 94);
  ASSERT_EQ(out.height, 300);
  // Copies of the 2 x 2 icon start at even coordinates, so an even y is a copy's top row and y + 1
  // its bottom row. With y = 298 the check reaches 299, the canvas's last row.
  for (int y : {0, 2, 298}) {
    for (int x : {0, 2, 92}) EXPECT_EQ(out.At(x, y), 0xFFF0F0F0u) << x << "," << y;  // masked: button face
    EXPECT_EQ(out.At(1, y), 0xFF00FF00u);
    EXPECT_EQ(out.At(93, y + 1), 0xFFFFFFFFu);  // 93 is odd: the right column of a copy
    EXPECT_EQ(out.At(0, y + 1), 0xFF0000FFu);
  }
}

TEST_F(PreviewCommand, BackgroundOptionAndPngAlpha) {
  const auto dir = test::SourceImages("libpng", "contrib/pngsuite");
  SFX_SKIP_WITHOUT(dir);
  ASSERT_EQ(Run("--cover " + Quoted(*dir / "basn6a08.png") + " -o " + Quoted(dir_ / "out.png") +
                " --background 10,20,30"),
            0);
  const Picture out = Output();
  ASSERT_EQ(out.width, 94);
  // 10,20,30 in hexadecimal is 0A 14 1E.
  EXPECT_EQ(out.At(0, 0), 0xFF0A141Eu);            // transparent corner: the background
  EXPECT_EQ(out.At(31, 31), 0xFF0020FFu);          // opaque pixel unchanged
  // The image is 32 pixels wide and high, so 31 + 32 = 63 is the same pixel one copy further.
  EXPECT_EQ(out.At(63, 63), 0xFF0020FFu);          // and in the next copy down and right
  // alpha 41 of (4, 255, 31) on (10, 20, 30): truncated blends 9, 57, 30
  EXPECT_EQ(out.At(5, 17), 0xFF09391Eu);
}

TEST_F(PreviewCommand, InstallerShowsItsPackagedCoverAndARefusedOneNone) {
  const ByteBuffer icon = test::IconFile(
      {test::IconEntry{2, 16, 32, test::IconDib32(2, 2, {0x000000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {true, false, false, false})}});
  const fs::path cover = Write("cover.ico", icon);
  fs::create_directories(dir_ / "app");
  Write("app/readme.txt", "hello");
  const std::string block = (dir_ / "package.blk").string();
  // The second argument replaces the default "preview" command: this run packs the folder and the
  // cover into a block.
  ASSERT_EQ(Run("--block-out " + Quoted(block) + " --dir " + Quoted(dir_ / "app") + " --name Demo --cover " +
                    Quoted(cover),
                "build"),
            0);
  ASSERT_EQ(Run(Quoted(block) + " -o " + Quoted(dir_ / "out.png")), 0);
  // Decoded before the next run, which writes to the same out.png.
  const Picture fromInstaller = Output();
  ASSERT_EQ(Run("--cover " + Quoted(cover) + " -o " + Quoted(dir_ / "out.png")), 0);
  EXPECT_EQ(fromInstaller.pixels, Output().pixels);

  ByteBuffer damaged = test::ReadWholeFile(block);
  // One flipped bit in the middle of the block must be enough for the preview to end with code 1.
  damaged[damaged.size() / 2] ^= 0x20;
  const fs::path broken = Write("broken.blk", damaged);
  // Without this the picture from the run before would still be there and the check below would
  // fail.
  fs::remove(dir_ / "out.png");
  EXPECT_EQ(Run(Quoted(broken) + " -o " + Quoted(dir_ / "out.png")), 1);
  EXPECT_FALSE(fs::exists(dir_ / "out.png")) << "a refused package has no window to preview";
}

TEST_F(PreviewCommand, UnshowableCoverLeavesThePlainCanvasAndSaysSo) {
  const fs::path cover = Write("cover.bmp", "BM\x10\0\0\0\0\0\0\0");
  // Code 1 as for a refused package, but here the canvas is still written, filled with the button
  // face colour.
  EXPECT_EQ(Run("--cover " + Quoted(cover) + " -o " + Quoted(dir_ / "out.png")), 1);
  const Picture out = Output();
  ASSERT_EQ(out.pixels.size(), 94u * 300u);
  // ASSERT stops at the first wrong pixel instead of reporting up to 28,200 of them.
  for (std::uint32_t p : out.pixels) ASSERT_EQ(p, 0xFFF0F0F0u);
}

// Code 2 marks a command that cannot be carried out as given: a missing value, no picture source,
// a cover together with a package file, a background of two numbers, or a cover path that does not
// exist.
TEST_F(PreviewCommand, UsageErrors) {
  EXPECT_EQ(Run("--cover"), 2);
  EXPECT_EQ(Run("-o x.png"), 2);
  EXPECT_EQ(Run("--cover a.png b.exe -o x.png"), 2);
  EXPECT_EQ(Run("--cover a --background 1,2 -o x.png"), 2);
  EXPECT_EQ(Run("--cover /nonexistent/cover.png -o x.png"), 2);
}

TEST(PngWriter, WrittenPixelsReadBackExactly) {
  const fs::path path = fs::temp_directory_path() / "sfx-png-writer-test.png";
  // All have alpha 0xFF: an RGB PNG stores no alpha, so other values could not come back equal.
  const std::vector<std::uint32_t> pixels = {0xFF010203, 0xFFFFFFFF, 0xFF000000, 0xFF808080, 0xFFABCDEF, 0xFF102030};
  ASSERT_TRUE(WriteRgbPng(path.string(), pixels, 3, 2));
  const auto back = DecodePicture(test::ReadWholeFile(path));
  // Removed before the assertion, so a failed decode leaves no file behind.
  fs::remove(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->pixels, pixels);
  // A path that cannot be opened must be reported through the result.
  EXPECT_FALSE(WriteRgbPng("/nonexistent/dir/x.png", pixels, 3, 2));
}

}  // namespace
}  // namespace sfx::ui
