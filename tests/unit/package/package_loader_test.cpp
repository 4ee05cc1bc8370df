#include "package/package_loader.h"

#include <gtest/gtest.h>

#include "package/integrity_text.h"
#include "package/package_tags.h"
#include "package/package_texts.h"
#include "package/package_writer.h"
#include "package/section_reader.h"
#include "text/shown_text_limits.h"

namespace sfx::package {
namespace {

const AnsiText kExe = "setup.exe";

LoadError ErrorOf(const std::variant<PackageSettings, LoadError>& r) {
  EXPECT_TRUE(std::holds_alternative<LoadError>(r));
  return std::holds_alternative<LoadError>(r) ? std::get<LoadError>(r) : LoadError{};
}

// A package whose integrity section holds whatever the caller says.
ByteBuffer PackageWith(const ByteBuffer& installData, const AnsiText& storedIntegrity) {
  return std::string(tags::kInstallDataStart) + installData + std::string(tags::kInstallDataEnd) +
         std::string(tags::kIntegrityStart) + storedIntegrity + std::string(tags::kIntegrityEnd);
}

TEST(LoadPackageTest, ArchiveAloneLoadsWithDefaults) {
  const ByteBuffer package = BuildPackage({}, "PK\3\4");
  const auto r = LoadPackage(package, kExe);
  ASSERT_TRUE(std::holds_alternative<PackageSettings>(r));
  const auto& s = std::get<PackageSettings>(r);
  EXPECT_EQ(Slice(package, s.archive), "PK\3\4");
  EXPECT_EQ(s.licenceTitle, texts::kLicenceTitle);
  EXPECT_EQ(s.installText, texts::kInstallText);
  EXPECT_EQ(s.softwareName, "");
}

// A page text on one long line, as a licence pasted without its line
// breaks comes, is a sound package: it loads as stored, whatever the line's
// length, in ASCII and in code page 936. Only a whole text past what the
// installer can hold is refused, in either page.
TEST(LoadPackageTest, LongLinesLoadAndOnlyATextPastTheWholeLimitIsRefused) {
  const std::string chinese = "\xD0\xED\xBF\xC9";  // 许可
  const auto line = [](const std::string& unit, std::size_t characters, std::size_t unitCharacters) {
    std::string text;
    for (std::size_t n = 0; n < characters; n += unitCharacters) text += unit;
    return text;
  };
  const std::string loads[] = {line("licence ", 5000, 8), line("licence ", 50000, 8), line(chinese, 5000, 2),
                               line(chinese, 50000, 2), "ok\r\n" + line("x", text::kMaxShownTextCharacters - 2, 1)};
  for (const bool licence : {true, false}) {
    for (const std::string& text : loads) {
      PackageSettings in;
      (licence ? in.licenceText : in.installText) = text;
      const auto r = LoadPackage(BuildPackage(in, "PK\3\4"), kExe);
      ASSERT_TRUE(std::holds_alternative<PackageSettings>(r)) << licence << " " << text.size();
      EXPECT_EQ(licence ? std::get<PackageSettings>(r).licenceText : std::get<PackageSettings>(r).installText, text);
    }
    PackageSettings in;
    (licence ? in.licenceText : in.installText) = line(chinese, text::kMaxShownTextCharacters + 2, 2);
    const auto e = ErrorOf(LoadPackage(BuildPackage(in, "PK\3\4"), kExe));
    EXPECT_EQ(e.message, kExe + std::string(texts::kTextTooLongRefusal)) << licence;
    EXPECT_EQ(e.title, texts::kLoadErrorTitle);
  }
}

TEST(LoadPackageTest, OneChangedByteGivesTheIntegrityMessageWithTheNewText) {
  PackageSettings in;
  in.cover = "BM123456";
  ByteBuffer package = BuildPackage(in, "PK\3\4");
  const auto at = package.find("BM123456");
  package[at + 3] = 'X';
  const ByteView installData = ByteView(package).substr(
      tags::kInstallDataStart.size(), package.find(tags::kInstallDataEnd) - tags::kInstallDataStart.size());
  const auto e = ErrorOf(LoadPackage(package, kExe));
  EXPECT_EQ(e.message, kExe + "\r\n" + ComputeIntegrityText(installData) +
                           "\r\n\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xB2\xBB\xCD\xEA\xD5\xFB\xA3\xA1\xCE\xDE\xB7\xA8"
                           "\xB0\xB2\xD7\xB0\xA3\xAC\xC7\xEB\xD6\xD8\xD0\xC2\xCF\xC2\xD4\xD8\xA3\xA1");
  EXPECT_EQ(e.title, "\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xD2\xD1\xBE\xAD\xCB\xF0\xBB\xB5");  // 安装程序已经损坏
}

TEST(LoadPackageTest, IntegrityIsExactBytes) {
  const ByteBuffer data = std::string(tags::kArchiveStart) + "PK" + std::string(tags::kArchiveEnd);
  const AnsiText good = ComputeIntegrityText(data);
  AnsiText upper = good;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(std::holds_alternative<PackageSettings>(LoadPackage(PackageWith(data, good), kExe)));
  EXPECT_TRUE(std::holds_alternative<LoadError>(LoadPackage(PackageWith(data, upper), kExe)));
  EXPECT_TRUE(std::holds_alternative<LoadError>(LoadPackage(PackageWith(data, good + "\r\n"), kExe)));
  // Read as text: a zero byte after the right text ends it.
  EXPECT_TRUE(
      std::holds_alternative<PackageSettings>(LoadPackage(PackageWith(data, good + std::string("\0junk", 5)), kExe)));
}

TEST(LoadPackageTest, MissingSectionsAndEmptyBlocks) {
  // No integrity section at all: always the integrity message.
  const ByteBuffer noIntegrity = std::string(tags::kInstallDataStart) + "x" + std::string(tags::kInstallDataEnd);
  EXPECT_EQ(ErrorOf(LoadPackage(noIntegrity, kExe)).message.substr(0, kExe.size() + 2), kExe + "\r\n");
  // An empty block (the stub found no package in its file) is refused too.
  EXPECT_NE(ErrorOf(LoadPackage("", kExe)).message.find(ComputeIntegrityText("")), std::string::npos);
}

TEST(LoadPackageTest, IntegrityIsCheckedBeforeTheArchive) {
  const ByteBuffer data = "no archive here";
  const auto wrong = ErrorOf(LoadPackage(PackageWith(data, "bad"), kExe));
  EXPECT_EQ(wrong.message, kExe + "\r\n" + ComputeIntegrityText(data) + AnsiText(texts::kIntegrityRefusal));
  const auto noArchive = ErrorOf(LoadPackage(PackageWith(data, ComputeIntegrityText(data)), kExe));
  EXPECT_EQ(noArchive.message,
            kExe +
                "\r\n\r\n\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xD2\xD1\xBE\xAD\xCB\xF0\xBB\xB5\xA3\xA1\xCE\xDE\xB7\xA8"
                "\xB0\xB2\xD7\xB0\xA3\xAC\xC7\xEB\xD6\xD8\xD0\xC2\xCF\xC2\xD4\xD8\xA3\xA1");
  EXPECT_EQ(noArchive.title, texts::kLoadErrorTitle);
}

TEST(LoadPackageTest, SectionsOutsideTheInstallDataAreNotFound) {
  const ByteBuffer data = "nothing";
  ByteBuffer package = PackageWith(data, ComputeIntegrityText(data));
  package += std::string(tags::kArchiveStart) + "PK" + std::string(tags::kArchiveEnd);
  EXPECT_TRUE(std::holds_alternative<LoadError>(LoadPackage(package, kExe)));
}


// Loading hashes the install data while it finds the tags, stretch by
// stretch; the text it computes must be the one of the plain sections
// wherever the tags fall, stretch boundaries included.
TEST(LoadPackageTest, OnePassHashAgreesWithPlainSectionsAcrossStretches) {
  const std::string ds(tags::kInstallDataStart), de(tags::kInstallDataEnd), is(tags::kIntegrityStart),
      ie(tags::kIntegrityEnd);
  for (const std::size_t archiveSize : {0u, 1u, 65536u - 30u, 65536u - 24u, 65536u - 20u, 200000u}) {
    std::string archive(archiveSize, 'z');
    for (std::size_t i = 0; i < archive.size(); i += 97) archive[i] = '<';  // many near-misses
    const auto cat = [](std::initializer_list<std::string_view> parts) {
      std::string out;
      for (auto part : parts) out.append(part);
      return out;
    };
    const std::vector<std::string> blocks = {
        cat({ds, tags::kArchiveStart, archive, tags::kArchiveEnd, de, is, "x", ie}),
        cat({de, ds, archive, de, de, is, "y", ie}),  // an end tag before the start tag
        cat({ds, archive}),                           // no end tag: empty install data
        cat({archive, is, ie, ds, "late", de}),       // integrity section first
    };
    for (const auto& block : blocks) {
      const auto r = LoadPackage(block, kExe);
      ASSERT_TRUE(std::holds_alternative<LoadError>(r));
      const ByteView plain = SectionBetween(block, tags::kInstallDataStart, tags::kInstallDataEnd);
      EXPECT_EQ(std::get<LoadError>(r).message.substr(kExe.size() + 2, 54), ComputeIntegrityText(plain)) << archiveSize;
    }
  }
}

}  // namespace
}  // namespace sfx::package

namespace sfx::package {
namespace {

// A solid package loads with its section and no archive; a package with
// both forms, or with neither, is refused as having no archive.
TEST(LoadPackageTest, ExactlyOneArchiveFormLoads) {
  MemoryImageSource section(ByteView("SOLID", 5));
  BufferSink sink;
  ASSERT_TRUE(WritePackageBlock({}, section, sink, true));
  const ByteBuffer solid = sink.bytes().substr(8);
  const auto r = LoadPackage(solid, kExe);
  ASSERT_TRUE(std::holds_alternative<PackageSettings>(r));
  EXPECT_EQ(Slice(solid, std::get<PackageSettings>(r).solidArchive), "SOLID");
  EXPECT_TRUE(std::get<PackageSettings>(r).archive.empty());

  const ByteBuffer both = std::string(tags::kArchiveStart) + "PK\3\4" + std::string(tags::kArchiveEnd) +
                          std::string(tags::kSolidArchiveStart) + "SOLID" + std::string(tags::kSolidArchiveEnd);
  const ByteBuffer neither = std::string(tags::kLicenceTitleStart) + "t" + std::string(tags::kLicenceTitleEnd);
  for (const ByteBuffer& data : {both, neither}) {
    const ByteBuffer package = PackageWith(data, ComputeIntegrityText(data));
    EXPECT_EQ(ErrorOf(LoadPackage(package, kExe)).message, kExe + AnsiText(texts::kArchiveRefusal));
  }
}

}  // namespace
}  // namespace sfx::package
