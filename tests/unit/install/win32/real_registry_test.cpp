// The real registry seam and the default folder under Windows (Wine in the
// test bench), for the 32-bit and the 64-bit build alike: uninstall entries
// written with the Win32 API into the 64-bit or the 32-bit view of HKLM,
// earlier installations as real folders. On a 64-bit Windows both builds
// find only the 64-bit view's entries; the 32-bit build also runs on a
// 32-bit Windows, whose one view it reads. Each build leaves the file
// system as its process sees it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/file_system.h"
#include "host/registry.h"
#include "install/default_install_folder.h"
#include "text/win32/wide_text.h"

namespace sfx::install {
namespace {

const std::wstring kUninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Whether this Windows is a 64-bit one, asked another way than the code
// under test asks it: a 32-bit process there runs under WOW64.
bool WindowsIs64Bit() {
  if (sizeof(void*) == 8) return true;
  BOOL wow64 = FALSE;
  return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

// The program folder the installer proposes when no earlier installation
// is found: a 64-bit Windows has both, and the second one wins.
std::string ProgramFiles() { return WindowsIs64Bit() ? "C:\\Program Files (x86)" : "C:\\Program Files"; }

// An uninstall entry for the life of the test, in one registry view.
class UninstallEntry {
 public:
  UninstallEntry(const std::wstring& name, REGSAM view) : key_(kUninstall + name), view_(view) {}
  ~UninstallEntry() { RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), view_, 0); }
  UninstallEntry(const UninstallEntry&) = delete;
  UninstallEntry& operator=(const UninstallEntry&) = delete;

  // Creates the key, and sets UninstallString unless `value` is null.
  bool Set(const wchar_t* value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view_, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
      return false;
    }
    LONG rc = ERROR_SUCCESS;
    if (value) {
      rc = RegSetValueExW(key, L"UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
  }

 private:
  std::wstring key_;
  REGSAM view_;
};

class RealRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "测试" and the process id: Chinese, and unique per run.
    name_ = L"\u6D4B\u8BD5" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    apps_ = std::wstring(temp) + L"sfx apps " + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(apps_.c_str(), nullptr);
  }
  void TearDown() override {
    RemoveDirectoryW((apps_ + L"\\" + name_).c_str());
    RemoveDirectoryW(apps_.c_str());
  }
  AnsiText Default() {
    return DefaultInstallFolder(host::RealRegistry(), host::RealFileSystem(), text::win32::WideToCp936(name_));
  }
  void MakeEarlierFolder() { ASSERT_TRUE(CreateDirectoryW((apps_ + L"\\" + name_).c_str(), nullptr)); }
  std::wstring Uninstaller() const { return apps_ + L"\\" + name_ + L"\\uninst.exe"; }

  std::wstring name_;
  std::wstring apps_;
};

TEST_F(RealRegistryTest, ArchitectureAndProgramFolderAreThisWindowss) {
  // The test bench says which Windows it meant to start (Wine's WINEARCH
  // reaches the program's environment): a run meant for a 32-bit Windows
  // that landed on a 64-bit one would pass every other case here.
  wchar_t arch[16] = {};
  if (GetEnvironmentVariableW(L"WINEARCH", arch, 16) > 0) {
    EXPECT_EQ(WindowsIs64Bit(), std::wstring(arch) != L"win32") << "WINEARCH=" << text::win32::WideToCp936(arch);
  }
  EXPECT_EQ(host::RealRegistry().IsNative64Bit(), WindowsIs64Bit());
  EXPECT_EQ(Default(), ProgramFiles());
}

TEST_F(RealRegistryTest, EarlierInstallationIsFoundThroughItsUninstallEntry) {
  UninstallEntry entry(name_, KEY_WOW64_64KEY);
  ASSERT_TRUE(entry.Set(Uninstaller().c_str()));
  MakeEarlierFolder();
  EXPECT_EQ(Default(), text::win32::WideToCp936(apps_ + L"\\"));
}

TEST_F(RealRegistryTest, EntryWhoseFolderIsGoneGivesProgramFiles) {
  UninstallEntry entry(name_, KEY_WOW64_64KEY);
  ASSERT_TRUE(entry.Set(Uninstaller().c_str()));
  EXPECT_EQ(Default(), ProgramFiles());
}

TEST_F(RealRegistryTest, EntryInOtherLetterCaseGivesProgramFiles) {
  // An ASCII name, so that letter case can differ; the file system does
  // not care about it, the search in the entry does.
  name_ = L"SfxCase" + std::to_wstring(GetCurrentProcessId());
  UninstallEntry entry(name_, KEY_WOW64_64KEY);
  std::wstring lower = name_;
  CharLowerW(lower.data());
  ASSERT_TRUE(entry.Set((apps_ + L"\\" + lower + L"\\uninst.exe").c_str()));
  MakeEarlierFolder();
  EXPECT_EQ(Default(), ProgramFiles());
}

TEST_F(RealRegistryTest, QuotedEntryGivesProgramFiles) {
  UninstallEntry entry(name_, KEY_WOW64_64KEY);
  ASSERT_TRUE(entry.Set((L"\"" + Uninstaller() + L"\"").c_str()));
  MakeEarlierFolder();
  // The folder part starts with the quote, so nothing exists there.
  EXPECT_EQ(Default(), ProgramFiles());
}

TEST_F(RealRegistryTest, EmptyNameGivesProgramFiles) {
  EXPECT_EQ(DefaultInstallFolder(host::RealRegistry(), host::RealFileSystem(), ""), ProgramFiles());
}

TEST_F(RealRegistryTest, EntryInThe32BitViewIsFoundOnlyOnA32BitWindows) {
  // A 32-bit Windows has no other view: the flag is ignored there, and
  // the entry is the one the installer reads.
  UninstallEntry entry(name_, KEY_WOW64_32KEY);
  ASSERT_TRUE(entry.Set(Uninstaller().c_str()));
  MakeEarlierFolder();
  EXPECT_EQ(Default(), WindowsIs64Bit() ? ProgramFiles() : text::win32::WideToCp936(apps_ + L"\\"));
}

// The machine word of the system folder's kernel32.dll, as this process
// sees that folder: a 32-bit process on a 64-bit Windows is redirected to the
// 32-bit system folder, unless redirection was left switched off.
WORD SystemKernelMachine() {
  wchar_t folder[MAX_PATH] = {};
  if (GetSystemDirectoryW(folder, MAX_PATH) == 0) return 0;
  const HANDLE file = CreateFileW((std::wstring(folder) + L"\\kernel32.dll").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  unsigned char header[4096] = {};
  DWORD got = 0;
  ReadFile(file, header, sizeof header, &got, nullptr);
  CloseHandle(file);
  if (got < 0x40) return 0;
  DWORD pe = 0;
  std::memcpy(&pe, header + 0x3C, sizeof pe);
  if (pe + 6 > got) return 0;
  WORD machine = 0;
  std::memcpy(&machine, header + pe + 4, sizeof machine);
  return machine;
}

constexpr WORD kOwnMachine = sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386;

struct RegistryState {
  const char* name;
  bool key;
  bool value;
  bool folder;
};
class RedirectionAfterRegistryTest : public RealRegistryTest, public ::testing::WithParamInterface<RegistryState> {};

// Every way the registry reads can end (no key, no value, a value whose
// folder exists or not) puts redirection back as it was.
TEST_P(RedirectionAfterRegistryTest, FileProbeAfterTheReadSeesThisProcesssSystemFolder) {
  ASSERT_EQ(SystemKernelMachine(), kOwnMachine);
  UninstallEntry entry(name_, KEY_WOW64_64KEY);
  if (GetParam().key) {
    ASSERT_TRUE(entry.Set(GetParam().value ? Uninstaller().c_str() : nullptr));
  }
  if (GetParam().folder) MakeEarlierFolder();
  Default();
  EXPECT_EQ(SystemKernelMachine(), kOwnMachine);
  // And a second reading finds things as the first did.
  Default();
  EXPECT_EQ(SystemKernelMachine(), kOwnMachine);
}

constexpr RegistryState kRegistryStates[] = {
    {"NoEntry", false, false, false},
    {"EntryWithoutValue", true, false, false},
    {"EntryWhoseFolderIsGone", true, true, false},
    {"EntryWithItsFolder", true, true, true},
};
INSTANTIATE_TEST_SUITE_P(States, RedirectionAfterRegistryTest, ::testing::ValuesIn(kRegistryStates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealRegistryTest, SeamTellsKeyValueAndMissingApartAndReadsChineseAsCodePage936) {
  UninstallEntry entry(name_, KEY_WOW64_64KEY);
  ASSERT_TRUE(entry.Set(L"C:\\\u5B89\u88C5\\u.exe"));  // C:\安装\u.exe
  host::Registry& registry = host::RealRegistry();
  const AnsiText key = text::win32::WideToCp936(kUninstall + name_);
  EXPECT_TRUE(registry.EntryExists(host::RegistryRoot::kLocalMachine, {key + "\\", ""}));
  EXPECT_TRUE(registry.EntryExists(host::RegistryRoot::kLocalMachine, {key, "UninstallString"}));
  const host::RegistryStatus missing = registry.EntryExists(host::RegistryRoot::kLocalMachine, {key, "Missing"});
  EXPECT_EQ(missing.failed, host::RegistryStep::kQueryValue);
  EXPECT_EQ(missing.path, key + "|Missing");
  EXPECT_EQ(missing.osError, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(registry.EntryExists(host::RegistryRoot::kLocalMachine, {key + "-none\\", ""}).failed,
            host::RegistryStep::kOpenKey);
  const host::RegistryValue value = registry.ReadValue(host::RegistryRoot::kLocalMachine, {key, "UninstallString"});
  ASSERT_TRUE(value.status);
  // With the terminating zero, as the ANSI function gives it.
  EXPECT_EQ(value.data, AnsiText("C:\\\xB0\xB2\xD7\xB0\\u.exe", 14));
}

}  // namespace
}  // namespace sfx::install
