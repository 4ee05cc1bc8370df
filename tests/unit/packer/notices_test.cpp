// `sfxkit notices`: the text a publisher ships with an installer names every
// library linked into the stubs, and its licence texts are Debian's, word
// for word.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "packer_test_support.h"

namespace sfx::packer::test {
namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Words only: a licence quoted from a DEP-5 paragraph differs from the
// notice in its indentation, its " ." blank lines, the " * " of a quoted
// comment and its line breaks.
std::string Words(const std::string& text) {
  std::string words;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    if (word == "." || word == "*") continue;
    if (!words.empty()) words += ' ';
    words += word;
  }
  return words;
}

TEST(PackerNotices, PrintTheSentencesAndLicencesAnInstallerMustCarry) {
  const auto o = Sfxkit({"notices"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out, std::string(InstallerNotices()));
  const std::string words = Words(o.out);
  for (const char* want : {"This software is based in part on the work of the Independent JPEG Group.",
                           "giflib", "Eric S. Raymond", "libdeflate", "Eric Biggers", "Otto Moerbeek",
                           "MinGW-w64 runtime", "the mingw-w64 project", "winpthreads", "Lockless Inc.", "zlib", "minizip", "libpng",
                           "GCC Runtime Library Exception", "the sfxkit authors"})
    EXPECT_NE(words.find(want), std::string::npos) << want;
}

#if !defined(_WIN32)
// Each permission notice the text quotes is the one in the copyright file
// of the Debian package the library comes from: a notice that drifted or
// was cut would be a licence broken in every installer.
TEST(PackerNotices, QuoteTheLicencesAsDebianShipsThem) {
  struct Quoted {
    const char* copyright;
    const char* first;  // the quoted licence runs from this sentence ...
    const char* last;   // ... to this one
  };
  const Quoted quotes[] = {
      {"/usr/share/doc/libgif7/copyright", "Permission is hereby granted, free of charge",
       "OTHER DEALINGS IN THE SOFTWARE."},
      {"/usr/share/doc/libgif7/copyright", "Permission to use, copy, modify, and distribute",
       "PERFORMANCE OF THIS SOFTWARE."},
      {"/usr/share/doc/libdeflate0/copyright", "Permission is hereby granted, free of charge",
       "OTHER DEALINGS IN THE SOFTWARE."},
      {"/usr/share/doc/mingw-w64-common/copyright", "Redistribution and use in source and binary forms",
       "POSSIBILITY OF SUCH DAMAGE."},
      {"/usr/share/doc/mingw-w64-common/copyright", "Neither the name of Lockless Inc.",
       "POSSIBILITY OF SUCH DAMAGE."},
      {"/usr/share/doc/libjpeg62-turbo/copyright", "(2) If only executable code",
       "the Independent JPEG Group\"."},
  };
  const std::string notices = Words(std::string(InstallerNotices()));
  for (const auto& q : quotes) {
    SCOPED_TRACE(q.copyright);
    if (!fs::exists(q.copyright)) GTEST_SKIP() << q.copyright << " is not installed";
    const std::string debian = Words(ReadText(q.copyright));
    const std::size_t from = debian.find(q.first);
    ASSERT_NE(from, std::string::npos) << q.first;
    const std::size_t to = debian.find(q.last, from);
    ASSERT_NE(to, std::string::npos) << q.last;
    std::string licence = debian.substr(from, to + std::string(q.last).size() - from);
    if (std::string(q.first).starts_with("(2)")) {
      // The IJG's condition asks for one sentence; the notice carries it.
      EXPECT_NE(notices.find("This software is based in part on the work of the Independent JPEG Group."),
                std::string::npos);
      continue;
    }
    EXPECT_NE(notices.find(licence), std::string::npos) << licence;
  }
}

// Every library the stubs' link took code from has its part in the notices:
// a library added to the stub without its notice fails here. The link map
// lies beside each stub.
TEST(PackerNotices, NameEveryLibraryLinkedIntoTheStubs) {
  // Each static archive the link may draw from, and the name the notices
  // give it; Windows' import libraries bring no code of their own.
  const std::map<std::string, std::string> named = {
      {"libz", "zlib"}, {"libminizip", "minizip"}, {"libdeflate", "libdeflate"}, {"libpng", "libpng"},
      {"libpng16", "libpng"}, {"libjpeg", "libjpeg-turbo"}, {"libgif", "giflib"}, {"liblzma", "liblzma"},
      {"libmingw32", "MinGW-w64 runtime"}, {"libmingwex", "MinGW-w64 runtime"}, {"libuuid", "MinGW-w64 runtime"},
      {"libpthread", "winpthreads"}, {"libwinpthread", "winpthreads"},
      {"libgcc", "GCC runtime"}, {"libgcc_eh", "GCC runtime"}, {"libstdc++", "GCC runtime"}};
  const std::set<std::string> imports = {"libkernel32", "libuser32", "libgdi32", "libadvapi32", "libcomctl32",
                                         "libole32", "libshell32", "libusp10", "libmsvcrt", "liboleaut32",
                                         "libshlwapi", "libcomdlg32", "libversion", "libmoldname"};
  const std::string notices(InstallerNotices());
  int maps = 0;
  for (const char* stub : {SFXKIT_TEST_STUB_X86, SFXKIT_TEST_STUB_X64}) {
    fs::path map = stub;
    map.replace_extension(".map");
    if (!fs::exists(map)) continue;
    ++maps;
    SCOPED_TRACE(map.string());
    const std::string text = ReadText(map);
    const std::string included = text.substr(0, text.find("Discarded input sections"));
    static const std::regex member(R"(([A-Za-z0-9_+]+)\.a\()");
    std::set<std::string> archives;
    for (auto it = std::sregex_iterator(included.begin(), included.end(), member); it != std::sregex_iterator(); ++it)
      archives.insert(fs::path((*it)[1].str()).filename().string());
    EXPECT_TRUE(archives.count("libjpeg")) << "the map lists no archive members";
    for (const auto& archive : archives) {
      // Windows' import libraries, and our own code.
      if (imports.count(archive) || archive.starts_with("libsfx_")) continue;
      const auto name = named.find(archive);
      ASSERT_NE(name, named.end()) << archive << ".a is linked into the stub and has no notice";
      EXPECT_NE(Words(notices).find(name->second), std::string::npos) << name->second;
    }
  }
  if (maps == 0) GTEST_SKIP() << "no stub was built, so no link map to read";
}
#endif

}  // namespace
}  // namespace sfx::packer::test
