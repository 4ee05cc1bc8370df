// OpenWebAddress reaching the prefix's browser, which the test bench points
// at a recorder that notes every address (SFXKIT_WEB_LOG).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/shell.h"
#include "host/win32/win32_shell.h"
#include "win32_test_support.h"

namespace sfx::host {
namespace {

class WebAddressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* unixLog = std::getenv("SFXKIT_WEB_LOG");
    if (!unixLog || !*unixLog) GTEST_SKIP() << "no web recorder (run through scripts/wine-run)";
    log_ = L"Z:" + test::FromUtf8(unixLog);
    for (wchar_t& c : log_) c = c == L'/' ? L'\\' : c;
  }
  // Whether the recorder got `line` within a few seconds.
  bool Recorded(const std::string& line) {
    const DWORD start = GetTickCount();
    std::string wanted = "\n";
    wanted.append(line).append("\n");
    while (GetTickCount() - start < 15000) {
      std::string log = "\n";
      log.append(test::ReadFileBytes(log_));
      if (log.find(wanted) != std::string::npos) return true;
      Sleep(100);
    }
    return false;
  }
  static std::string Token() { return std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()); }
  std::wstring log_;
};

TEST_F(WebAddressTest, OpensTheExactAddressThroughTheShell) {
  const AnsiText address = "http://example.com/sfxkit/error.htm?id=" + Token();
  EXPECT_EQ(RealShell().OpenWebAddress(address), 1);
  EXPECT_TRUE(Recorded(address));
}

TEST_F(WebAddressTest, FallbackPassesTheAddressAsOneArgument) {
  // Unquoted, the blank would split the address and the browser would get
  // only "http://example.com/a"; the recorder sees it whole (escaped by the
  // browser launcher).
  const std::string token = Token();
  EXPECT_EQ(win32::OpenWithRegisteredBrowser("http://example.com/a b?t=" + token), 1);
  EXPECT_TRUE(Recorded("http://example.com/a%20b?t=" + token));
}

TEST_F(WebAddressTest, OpensNothingForAnEmptyAddress) {
  const std::string before = test::ReadFileBytes(log_);
  EXPECT_EQ(RealShell().OpenWebAddress(""), 0);
  EXPECT_EQ(win32::OpenWithRegisteredBrowser(""), 0);
  Sleep(1500);
  EXPECT_EQ(test::ReadFileBytes(log_), before);
}

}  // namespace
}  // namespace sfx::host
