#pragma once
// A scratch folder per test and a way to run the packer's command line in
// process, keeping what it printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <minizip/zip.h>

#include "commands.h"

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
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  o.code = RunCommandLine(args);
  o.out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  return o;
}

class PackerTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sfxkit-packer-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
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

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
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
