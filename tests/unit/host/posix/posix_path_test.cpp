#include "host/posix/posix_path.h"

#include <gtest/gtest.h>

namespace sfx::host::posix {
namespace {

TEST(PosixPath, MapsBackslashesAtCharacterStartsAndNamesToUtf8) {
  EXPECT_EQ(ToPosixPath("\\tmp\\out\\a/b.txt"), "/tmp/out/a/b.txt");
  // 中文\说明.txt in code page 936.
  EXPECT_EQ(ToPosixPath("\xD6\xD0\xCE\xC4\\\xCB\xB5\xC3\xF7.txt"),
            "\xE4\xB8\xAD\xE6\x96\x87/\xE8\xAF\xB4\xE6\x98\x8E.txt");
  // 瞈 is B2 5C in code page 936: the backslash byte inside it stays.
  EXPECT_EQ(ToPosixPath("a\\\xB2\x5C\\b"), "a/\xE7\x9E\x88/b");
  // A user-defined pair is the private-use character Windows names the
  // file with, not the raw bytes.
  EXPECT_EQ(ToPosixPath("a\\\xAA\xA1.txt"), "a/\xEE\x80\x80.txt");
  // Not code page 936: the bytes are kept.
  EXPECT_EQ(ToPosixPath("x\\\xFF"), "x/\xFF");
}

TEST(PosixPath, CurrentFolderComesBackAsCodePage936) {
  EXPECT_EQ(FromPosixPath("/home/\xE4\xB8\xAD\xE6\x96\x87"), "/home/\xD6\xD0\xCE\xC4");
  EXPECT_EQ(FromPosixPath("/plain"), "/plain");
}

}  // namespace
}  // namespace sfx::host::posix
