// The installer's file properties and execution level: filled into the
// installer's copy of the stub in place, shown by `info`, and without them
// the stub stays byte for byte.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "embedded_stubs.h"
#include "execution_level.h"
#include "packer_test_support.h"
#include "pe_resources.h"
#include "support/case_name.h"
#include "version_resource.h"

namespace sfx::packer::test {
namespace {

// Checks the parsing of version texts on its own, then builds installers through the command line
// and compares them with the embedded stub of the same architecture. The stub's bytes are the
// reference: an installer begins with a copy of them, so offsets found in the stub serve for the
// installer too. The tests of FilePropertiesTest set values by options or a project file, then
// look at them through `info --json` and, in some, in the resource bytes as well. The last group
// gives options that must be refused with exit code 2 and no installer written.
struct VersionCase {
  const char* what;
  const char* text;
  bool trailing;
  std::optional<VersionNumber> want;
};
// GoogleTest finds this overload by the type's namespace, so a failure shows the case's words
// instead of a dump of the struct's bytes.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.what; }

class VersionNumbers : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionNumbers, ReadAsWindowsStoresThem) {
  EXPECT_EQ(ParseVersionNumber(GetParam().text, GetParam().trailing), GetParam().want);
}

// Parts not given become zero, so "7" reads as 7.0.0.0. A part must fit in 16 bits: 65535 passes,
// and 65536 is refused rather than wrapped to 0. With the trailing flag, words may follow after a
// blank or a dash, but "2.1b" is refused even then, as is a text that starts with no number.
INSTANTIATE_TEST_SUITE_P(
    Texts, VersionNumbers,
    ::testing::Values(VersionCase{"one number", "7", false, VersionNumber{7, 0, 0, 0}},
                      VersionCase{"four numbers", "1.2.3.4", false, VersionNumber{1, 2, 3, 4}},
                      VersionCase{"the largest part", "65535.0", false, VersionNumber{65535, 0, 0, 0}},
                      VersionCase{"a part too large", "65536", false, std::nullopt},
                      VersionCase{"five numbers", "1.2.3.4.5", false, std::nullopt},
                      VersionCase{"a dot at the end", "1.2.", false, std::nullopt},
                      VersionCase{"words after a blank, where allowed", "2.1 beta", true, VersionNumber{2, 1, 0, 0}},
                      VersionCase{"a suffix after a dash, where allowed", "3.0-rc1", true, VersionNumber{3, 0, 0, 0}},
                      VersionCase{"words where not allowed", "2.1 beta", false, std::nullopt},
                      VersionCase{"no number", "beta", true, std::nullopt},
                      VersionCase{"letters glued on", "2.1b", true, std::nullopt}),
    sfx::testing::CaseWhat());

// The parameter is the architecture's name. It picks the embedded stub and is also the value of
// --arch, so the bytes compared belong to the installer that was built.
class FilePropertiesTest : public PackerTest, public ::testing::WithParamInterface<std::string> {
 protected:
  ByteView Stub() const { return EmbeddedStub(GetParam()); }
  void SetUp() override {
    PackerTest::SetUp();
    // A skip in SetUp keeps the test body from running, so the bodies below can rely on a stub
    // that is not empty.
    if (Stub().empty()) GTEST_SKIP() << "this packer was built without the " << GetParam() << " stub";
  }
  // EXPECT_EQ and not ASSERT_EQ, which cannot be used in a function that returns a value; after a
  // failed command the parse still runs.
  nlohmann::json Info(const std::string& file) const {
    const auto o = Sfxkit({"info", "--json", Path(file)});
    EXPECT_EQ(o.code, 0) << o.err;
    return nlohmann::json::parse(o.out);
  }
};

TEST_P(FilePropertiesTest, WithoutAnyTheStubStaysByteForByte) {
  const auto o = Build({"--name", "App", "--arch", GetParam(), "-o", Path("setup.exe")});
  ASSERT_EQ(o.code, 0) << o.err;
  // Only the stub's length is compared, because the installer goes on after it with what the build
  // adds.
  EXPECT_EQ(ByteView(Read("setup.exe")).substr(0, Stub().size()), Stub());
  const auto info = Info("setup.exe");
  EXPECT_EQ(info["executionLevel"], "");
  EXPECT_EQ(info["fileProperties"]["FileDescription"], "sfxkit installer");
  EXPECT_EQ(info["fileProperties"]["ProductVersion"], SFXKIT_TEST_VERSION);
}

TEST_P(FilePropertiesTest, AreWrittenInPlaceAndShownByInfo) {
  // The texts go beyond ASCII, and the emoji takes two UTF-16 units, so the conversion to the
  // resource's UTF-16 strings is tried with a surrogate pair. The level is given with a capital R
  // to show that its case does not matter.
  const auto o = Build({"--name", "App", "--arch", GetParam(), "-o", Path("setup.exe"), "--company",
                        "示例公司", "--product-name", "演示软件", "--product-version", "2.5 beta", "--file-version",
                        "2.5.0.17", "--copyright", "© 2026 示例公司 😀", "--execution-level", "RequireAdministrator"});
  ASSERT_EQ(o.code, 0) << o.err;
  const std::string installer = Read("setup.exe");
  const auto info = Info("setup.exe");
  EXPECT_EQ(info["executionLevel"], "requireAdministrator");
  const auto& p = info["fileProperties"];
  EXPECT_EQ(p["CompanyName"], "示例公司");
  EXPECT_EQ(p["ProductName"], "演示软件");
  EXPECT_EQ(p["ProductVersion"], "2.5 beta");
  EXPECT_EQ(p["FileVersion"], "2.5.0.17");
  EXPECT_EQ(p["LegalCopyright"], "© 2026 示例公司 😀");
  // What is not given is not left as sfxkit's own.
  EXPECT_EQ(p["FileDescription"], "");
  // The number is read from the text and its words are dropped: "2.5 beta" stays whole as
  // ProductVersion, while the numeric field holds 2.5.0.0.
  EXPECT_EQ(p["productVersionNumber"], "2.5.0.0");
  EXPECT_EQ(p["fileVersionNumber"], "2.5.0.17");
  EXPECT_EQ(Sfxkit({"verify", Path("setup.exe")}).code, 0);

  // Nothing but the version resource and the manifest's slot moved: put
  // the stub's own bytes back there and the stub is whole again.
  std::string stub = installer.substr(0, Stub().size());
  // Both spans are looked up in the stub and used on the installer's copy, which works only
  // because filling in place moves neither resource.
  const auto version = FindResource(Stub(), kResourceVersion, 1);
  const auto manifest = FindResource(Stub(), kResourceManifest, 1);
  ASSERT_TRUE(version && manifest);
  // Both spans must differ from the stub, or putting its bytes back would prove nothing about
  // them.
  EXPECT_NE(stub.substr(version->offset, version->size), Stub().substr(version->offset, version->size));
  EXPECT_NE(stub.substr(manifest->offset, manifest->size), Stub().substr(manifest->offset, manifest->size));
  // Each replacement is as long as what it replaces, so the second span's offset still holds after
  // the first.
  for (const auto& span : {*version, *manifest})
    stub.replace(span.offset, span.size, Stub().substr(span.offset, span.size));
  EXPECT_EQ(ByteView(stub), Stub());
}

TEST_P(FilePropertiesTest, EachExecutionLevelIsAskedForAsGiven) {
  for (const char* level : {"asInvoker", "highestAvailable", "requireAdministrator"}) {
    const auto o = Build({"--name", "App", "--arch", GetParam(), "-o", Path("setup.exe"), "--execution-level", level});
    ASSERT_EQ(o.code, 0) << o.err;
    const std::string installer = Read("setup.exe");
    EXPECT_EQ(ExecutionLevelOf(installer), level);
    // The manifest keeps its length: the level replaced the slot.
    const auto manifest = FindResource(installer, kResourceManifest, 1);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->size, FindResource(Stub(), kResourceManifest, 1)->size);
    // The search is limited to the manifest's span, so the same text elsewhere in the installer
    // would not count.
    EXPECT_NE(ByteView(installer).substr(manifest->offset, manifest->size).find(ExecutionLevelElement(level)),
              std::string::npos);
    // The version resource is the stub's own when only a level is asked.
    EXPECT_EQ(Info("setup.exe")["fileProperties"]["FileDescription"], "sfxkit installer");
  }
}

TEST_P(FilePropertiesTest, StandInATableOfTheProjectFile) {
  Write("sfxkit.toml", "name = 'App'\nzip = 'app.zip'\noutput = 'setup.exe'\narch = '" + GetParam() +
                           "'\n[properties]\ncompany = '示例公司'\nproduct-version = '1.2.3'\n"
                           "execution-level = 'highestAvailable'\n");
  auto o = Sfxkit({"build", Path("sfxkit.toml")});
  ASSERT_EQ(o.code, 0) << o.err;
  const auto info = Info("setup.exe");
  EXPECT_EQ(info["fileProperties"]["CompanyName"], "示例公司");
  // No file-version is given, so both forms of it follow product-version: the text as written, the
  // number filled up to four parts.
  EXPECT_EQ(info["fileProperties"]["FileVersion"], "1.2.3");
  EXPECT_EQ(info["fileProperties"]["fileVersionNumber"], "1.2.3.0");
  EXPECT_EQ(info["executionLevel"], "highestAvailable");

  // `name` is a valid key at the top of the file but not inside [properties], where it stands on
  // the fifth line; that is the 5:1 of the message.
  Write("bad.toml", "name = 'App'\nzip = 'app.zip'\noutput = 'bad.exe'\n[properties]\nname = 'X'\n");
  o = Sfxkit({"build", Path("bad.toml")});
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find("bad.toml:5:1: 'name' is no file property; [properties] holds company,"), std::string::npos)
      << o.err;
}

// `info` reads these from whatever file it is given: a stub cut anywhere
// gives a span inside the bytes or none, and a version resource cut short
// is no version resource.
TEST_P(FilePropertiesTest, ReadersStayInsideStubsCutAnywhere) {
  const auto version = FindResource(Stub(), kResourceVersion, 1);
  ASSERT_TRUE(version);
  // Each length up to 0x600 is tried, since the PE headers lie at the start, and then one in 509
  // bytes to keep the test short. As 509 is odd, the later cuts do not keep to one alignment.
  for (std::size_t cut = 0; cut <= Stub().size(); cut += cut < 0x600 ? 1 : 509) {
    const ByteView part = Stub().substr(0, cut);
    for (unsigned type : {kResourceVersion, kResourceManifest})
      if (const auto span = FindResource(part, type, 1)) EXPECT_LE(span->offset + span->size, cut);
  }
  const std::string resource(Stub().substr(version->offset, version->size));
  // The loop stops one byte short of the full size: the whole resource is readable, and each
  // shorter one must be refused.
  for (std::size_t cut = 0; cut < resource.size(); ++cut)
    EXPECT_FALSE(ReadVersionInfo(ByteView(resource).substr(0, cut))) << "cut at " << cut;
}

INSTANTIATE_TEST_SUITE_P(Stubs, FilePropertiesTest, ::testing::Values("x86", "x64"));

struct RefusalCase {
  const char* what;
  Args args;
  const char* message;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class FilePropertyRefusal : public PackerTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FilePropertyRefusal, SaysWhatIsWrongAndWritesNothing) {
  Args args = {"--name", "App", "-o", Path("setup.exe")};
  // The case's options come after a command line that is complete by itself, so the refusal can
  // only be due to them.
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const auto o = Build(args);
  EXPECT_EQ(o.code, 2) << o.err;
  EXPECT_NE(o.err.find(GetParam().message), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(Path("setup.exe")));
}

// A product version may carry words after its number, a file version may not, so "1.0 final" is
// refused only for the latter. The company of 128 characters is one past the limit of 127.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilePropertyRefusal,
    ::testing::Values(
        RefusalCase{"a product version with no number", {"--product-version", "beta"},
                    "--product-version 'beta' does not start with a version"},
        RefusalCase{"a file version with words", {"--file-version", "1.0 final"},
                    "--file-version '1.0 final' is not a version"},
        RefusalCase{"a version part past 65535", {"--product-version", "1.70000"},
                    "--product-version '1.70000' does not start with a version"},
        RefusalCase{"a company too long", {"--company", std::string(128, 'c')},
                    "--company is 128 characters long; the installer's file properties hold 127"},
        RefusalCase{"an execution level Windows does not know", {"--execution-level", "admin"},
                    "must be asInvoker|highestAvailable|requireAdministrator, not 'admin'"}),
    sfx::testing::CaseWhat());

}  // namespace
}  // namespace sfx::packer::test
