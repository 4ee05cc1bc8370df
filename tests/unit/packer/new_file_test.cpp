// The packer's new files, written the same way on every system.
#include <gtest/gtest.h>

#include "new_file.h"
#include "packer_test_support.h"

namespace sfx::packer::test {
namespace {

TEST_F(PackerTest, NewFilesGetNamesOfTheirOwnAndAPatchLeavesTheEndWhereItWas) {
  std::string error;
  // Both calls pass one prefix, so the paths can differ only in what Create adds after it.
  NewFile one = NewFile::Create(Path("out.tmp-"), &error);
  NewFile two = NewFile::Create(Path("out.tmp-"), &error);
  ASSERT_TRUE(one.ok() && two.ok()) << error;
  EXPECT_NE(one.path(), two.path());
  EXPECT_EQ(one.path().rfind(Path("out.tmp-"), 0), 0u) << one.path();
  ASSERT_TRUE(one.Write(ByteView("hello world"), &error)) << error;
  // The patch must not move the place where Write goes on: "!" belongs at offset 11, after
  // "world". Going on from offset 1 would give "J!llo world".
  ASSERT_TRUE(one.WriteAt(0, ByteView("J"), &error)) << error;
  ASSERT_TRUE(one.Write(ByteView("!"), &error)) << error;
  const std::string name = one.path().substr(one.path().find("out.tmp-"));
  // Readable while it is still being written.
  EXPECT_EQ(Read(name), "Jello world!");
  ASSERT_TRUE(one.Close(false, &error)) << error;
  ASSERT_TRUE(two.Close(false, &error)) << error;
  EXPECT_EQ(Read(name), "Jello world!");

  // A missing folder is not made; Create reports it through ok() and the error text.
  const NewFile nowhere = NewFile::Create(Path("no/such/folder/out.tmp-"), &error);
  EXPECT_FALSE(nowhere.ok());
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace sfx::packer::test
