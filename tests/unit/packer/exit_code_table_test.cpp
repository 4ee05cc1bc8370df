// One exit-code table for every command: the same damaged, missing,
// unreadable and unwritable files give the same code and say so, in JSON
// too where JSON was asked for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>
#include <functional>
#include <optional>

#include "packer_test_support.h"
#include "support/case_name.h"

namespace sfx::packer::test {
namespace {

// A file the packer finds but may not read: no permission on Linux, held
// open by another program that shares it with nobody on Windows.
class UnreadableFile {
 public:
  explicit UnreadableFile(const std::string& path) : path_(path) {
#if defined(_WIN32)
    _wsopen_s(&fd_, PathFromUtf8(path).c_str(), _O_RDONLY | _O_BINARY, _SH_DENYRW, 0);
#else
    ::chmod(path.c_str(), 0);
#endif
  }
  ~UnreadableFile() {
#if defined(_WIN32)
    if (fd_ >= 0) _close(fd_);
#else
    ::chmod(path_.c_str(), 0644);
#endif
  }
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

 private:
  std::string path_;
  int fd_ = -1;
};

// The packer run by someone the permissions hold: root reads any file, so
// as root the command runs in a child process as the user nobody.
Outcome SfxkitUnprivileged(const Args& args) {
#if defined(_WIN32)
  return Sfxkit(args);
#else
  if (::geteuid() != 0) return Sfxkit(args);
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
    const Outcome o = Sfxkit(args);
    const std::string text = std::to_string(o.code) + "\n" + std::to_string(o.out.size()) + "\n" + o.out + o.err;
    const bool sent = ::write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(sent ? 0 : 98);
  }
  ::close(ends[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Outcome o;
  const std::size_t first = text.find('\n');
  const std::size_t second = text.find('\n', first + 1);
  if (first == std::string::npos || second == std::string::npos) return o;
  o.code = std::stoi(text.substr(0, first));
  const std::size_t outSize = std::stoul(text.substr(first + 1, second - first - 1));
  o.out = text.substr(second + 1, outSize);
  o.err = text.substr(second + 1 + outSize);
  return o;
#endif
}

enum class Situation { kDamaged, kMissing, kUnreadable, kUnwritable };

struct TableCase {
  const char* what;
  Situation situation;
  // "{file}" stands for the situation's file, "{zip}" for a good ZIP,
  // "{out}" for a folder to write in.
  Args args;
  int code;
  const char* says;  // on stderr, or on stdout for a refusal the installer would show
  // For --json: the field that says it, and its value.
  const char* jsonField = nullptr;
  nlohmann::json jsonValue = nullptr;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.what; }

class ExitCodeTable : public PackerTest, public ::testing::WithParamInterface<TableCase> {
 protected:
  void SetUp() override {
    PackerTest::SetUp();
    const auto built = Sfxkit({"build", "--zip", Path("app.zip"), "--name", "App", "--program-elsewhere", "--quiet",
                               "-o", Path("setup.exe")});
    ASSERT_EQ(built.code, 0) << built.err;
    std::string damaged = Read("setup.exe");
    damaged[damaged.find("App/a.txt")] = 'B';
    Write("damaged.exe", damaged);
    Write("unreadable.exe", Read("setup.exe"));
    // A file stands where the output's folder would be made.
    Write("blocker", "a file");
  }

  std::string FileFor(Situation s) const {
    switch (s) {
      case Situation::kDamaged:
        return Path("damaged.exe");
      case Situation::kMissing:
        return Path("missing.exe");
      case Situation::kUnreadable:
        return Path("unreadable.exe");
      case Situation::kUnwritable:
        return Path("setup.exe");
    }
    return {};
  }
};

TEST_P(ExitCodeTable, GivesTheCodeOfTheSituationAndSaysWhy) {
  const TableCase& c = GetParam();
  const std::string out = c.situation == Situation::kUnwritable ? Path("blocker/out") : Path("out");
  Args args;
  for (const std::string& a : c.args) {
    if (a == "{file}")
      args.push_back(FileFor(c.situation));
    else if (a == "{zip}")
      args.push_back(Path("app.zip"));
    else if (a.rfind("{out}", 0) == 0)
      args.push_back(out + a.substr(5));
    else
      args.push_back(a);
  }
  std::optional<UnreadableFile> locked;
  if (c.situation == Situation::kUnreadable) locked.emplace(Path("unreadable.exe"));
  const Outcome o = c.situation == Situation::kUnreadable ? SfxkitUnprivileged(args) : Sfxkit(args);
  EXPECT_EQ(o.code, c.code) << o.out << o.err;
  EXPECT_NE((o.err + o.out).find(c.says), std::string::npos) << o.out << o.err;
  if (c.jsonField != nullptr) {
    const auto doc = nlohmann::json::parse(o.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << o.out;
    EXPECT_EQ(doc.value(nlohmann::json::json_pointer(c.jsonField), nlohmann::json()), c.jsonValue) << o.out;
  }
  // No output of a failed command is left behind.
  EXPECT_FALSE(fs::exists(PathFromUtf8(Path("out/cover.png"))));
  EXPECT_FALSE(fs::exists(PathFromUtf8(Path("out/setup.exe"))));
}

const Args kBuildFrom = {"build", "--name", "App", "--program-elsewhere", "--zip", "{file}", "-o", "{out}/setup.exe"};
const Args kBuildInto = {"build", "--name", "App", "--program-elsewhere", "--zip", "{zip}", "-o", "{out}/setup.exe"};
const char* const kMissingSays = "cannot open '";
#if defined(_WIN32)
const char* const kUnreadableSays = "cannot open '";
#else
const char* const kUnreadableSays = "Permission denied";
#endif

INSTANTIATE_TEST_SUITE_P(
    Cases, ExitCodeTable,
    ::testing::Values(
        // A damaged installer: 1 from every command that reads it. Build
        // refuses a damaged ZIP as the input it cannot use: 2.
        TableCase{"damaged build", Situation::kDamaged, kBuildFrom, 2, "could not extract this archive"},
        TableCase{"damaged verify", Situation::kDamaged, {"verify", "{file}"}, 1, "refused: the installer would show"},
        TableCase{"damaged verify json", Situation::kDamaged, {"verify", "--json", "{file}"}, 1, "\"refusal\"",
                  "/ok", false},
        TableCase{"damaged info", Situation::kDamaged, {"info", "{file}"}, 1, "integrity text differs"},
        TableCase{"damaged info json", Situation::kDamaged, {"info", "--json", "{file}"}, 1, "integrity text differs",
                  "/integrityOk", false},
        TableCase{"damaged list", Situation::kDamaged, {"list", "{file}"}, 1, "would refuse this package"},
        TableCase{"damaged list json", Situation::kDamaged, {"list", "--json", "{file}"}, 1,
                  "would refuse this package", "/error/kind", "damaged"},
        TableCase{"damaged extract", Situation::kDamaged, {"extract", "{file}", "-d", "{out}"}, 1,
                  "would refuse this package"},
        TableCase{"damaged preview", Situation::kDamaged, {"preview", "{file}", "-o", "{out}/cover.png"}, 1,
                  "refused: the installer would show"},
        // A file that is not there: the user's to fix, 2 everywhere.
        TableCase{"missing build", Situation::kMissing, kBuildFrom, 2, kMissingSays},
        TableCase{"missing verify", Situation::kMissing, {"verify", "{file}"}, 2, kMissingSays},
        TableCase{"missing verify json", Situation::kMissing, {"verify", "--json", "{file}"}, 2, kMissingSays,
                  "/error/kind", "bad-input"},
        TableCase{"missing info", Situation::kMissing, {"info", "{file}"}, 2, kMissingSays},
        TableCase{"missing info json", Situation::kMissing, {"info", "--json", "{file}"}, 2, kMissingSays,
                  "/error/exitCode", 2},
        TableCase{"missing list", Situation::kMissing, {"list", "{file}"}, 2, kMissingSays},
        TableCase{"missing list json", Situation::kMissing, {"list", "--json", "{file}"}, 2, kMissingSays, "/ok",
                  false},
        TableCase{"missing extract", Situation::kMissing, {"extract", "{file}", "-d", "{out}"}, 2, kMissingSays},
        TableCase{"missing preview", Situation::kMissing, {"preview", "{file}", "-o", "{out}/cover.png"}, 2,
                  kMissingSays},
        // A file that is there but cannot be read: the machine's, 3.
        TableCase{"unreadable build", Situation::kUnreadable, kBuildFrom, 3, kUnreadableSays},
        TableCase{"unreadable verify", Situation::kUnreadable, {"verify", "{file}"}, 3, kUnreadableSays},
        TableCase{"unreadable verify json", Situation::kUnreadable, {"verify", "--json", "{file}"}, 3,
                  kUnreadableSays, "/error/kind", "io-failure"},
        TableCase{"unreadable info", Situation::kUnreadable, {"info", "{file}"}, 3, kUnreadableSays},
        TableCase{"unreadable info json", Situation::kUnreadable, {"info", "--json", "{file}"}, 3, kUnreadableSays,
                  "/error/exitCode", 3},
        TableCase{"unreadable list", Situation::kUnreadable, {"list", "{file}"}, 3, kUnreadableSays},
        TableCase{"unreadable list json", Situation::kUnreadable, {"list", "--json", "{file}"}, 3, kUnreadableSays,
                  "/error/kind", "io-failure"},
        TableCase{"unreadable extract", Situation::kUnreadable, {"extract", "{file}", "-d", "{out}"}, 3,
                  kUnreadableSays},
        TableCase{"unreadable preview", Situation::kUnreadable, {"preview", "{file}", "-o", "{out}/cover.png"}, 3,
                  kUnreadableSays},
        // An output that cannot be written (a file stands where its folder
        // would be): 3 from every command that writes.
        TableCase{"unwritable build", Situation::kUnwritable, kBuildInto, 3, "blocker"},
        TableCase{"unwritable extract", Situation::kUnwritable, {"extract", "{file}", "-d", "{out}"}, 3,
                  "cannot create the folder"},
        TableCase{"unwritable preview", Situation::kUnwritable, {"preview", "{file}", "-o", "{out}/cover.png"}, 3,
                  "blocker"}),
    sfx::testing::CaseWhat());

}  // namespace
}  // namespace sfx::packer::test
