#pragma once
// A scratch folder per test and a way to run the packer's command line in
// process, keeping what it printed.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <minizip/zip.h>

#include "commands.h"
#include "utf8_path.h"

namespace sfx::packer::test {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

// `sfxkit ARGS...`: the exit code and what went to stdout and stderr.
inline Outcome Sfxkit(const Args& args) {
  Outcome o;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
#if defined(_WIN32)
  // As sfxkit.exe writes them: the bytes as they are, "\n" line ends.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  o.code = RunCommandLine(args);
  o.out = ::testing::internal::GetCapturedStdout();
  o.err = ::testing::internal::GetCapturedStderr();
  return o;
}

inline int ProcessId() {
#if defined(_WIN32)
  return _getpid();
#else
  return ::getpid();
#endif
}

// Sets (or with nullptr removes) a variable of the environment the packer
// reads, such as SOURCE_DATE_EPOCH.
inline void SetEnvironment(const char* name, const char* value) {
#if defined(_WIN32)
  _putenv_s(name, value ? value : "");
#else
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
#endif
}

class PackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A table's case is named "Test/case": one folder, not a folder in one.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) c = c == '/' ? '-' : c;
    dir_ = fs::temp_directory_path() / ("sfxkit-packer-" + std::to_string(ProcessId()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteZip("app.zip", {{"App/", ""}, {"App/a.txt", "hello"}});
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Entry {
    std::string name;
    std::string data;
    int method = Z_DEFLATED;
  };
  // A real archive with exactly these entries, in this order.
  void WriteZip(const std::string& name, const std::vector<Entry>& entries) const {
    zipFile zip = zipOpen64(Path(name).c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& e : entries) {
      zip_fileinfo info{};
      info.external_fa = e.name.back() == '/' ? 0x10 : 0x20;
      ASSERT_EQ(zipOpenNewFileInZip64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.method,
                                      e.method ? 6 : 0, 0),
                ZIP_OK);
      zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size()));
      zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
  }

  // Names are UTF-8, as the packer takes them on every system.
  std::string Path(const std::string& name) const { return Utf8FromPath(dir_ / PathFromUtf8(name)); }
  void Write(const std::string& name, const std::string& bytes) const {
    fs::create_directories((dir_ / PathFromUtf8(name)).parent_path());
    std::ofstream(PathFromUtf8(Path(name)), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(PathFromUtf8(Path(name)), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // `sfxkit build --zip app.zip --block-out block.bin EXTRA...`
  Outcome Build(const Args& extra) const {
    Args args = {"build", "--zip", Path("app.zip"), "--block-out", Path("block.bin")};
    args.insert(args.end(), extra.begin(), extra.end());
    return Sfxkit(args);
  }

  fs::path dir_;
};


}  // namespace sfx::packer::test
