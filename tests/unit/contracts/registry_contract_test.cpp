// The registry seam: the memory registry and the system's (under Wine,
// keys written with the Win32 API into one view of HKEY_LOCAL_MACHINE)
// answer the same cases: absent keys and values, the views, value types,
// long values, names in code page 936 and in other letter case.
#include <gtest/gtest.h>

#include "contracts/subject.h"

namespace sfx::contract {
namespace {

using host::RegistryRoot;
using host::RegistryStep;

class RegistryContract : public testing::TestWithParam<SubjectMaker<RegistrySubject>> {
 protected:
  void SetUp() override {
    subject_ = GetParam().make();
    key_ = subject_->Scratch();
  }
  host::RegistryStatus Exists(const AnsiText& keyPath, const AnsiText& value = "") {
    return subject_->Registry().EntryExists(RegistryRoot::kLocalMachine, {keyPath, value});
  }
  host::RegistryValue Read(const AnsiText& keyPath, const AnsiText& value) {
    return subject_->Registry().ReadValue(RegistryRoot::kLocalMachine, {keyPath, value});
  }
  void SetString(const AnsiText& name, const AnsiText& text, RegistryView view = RegistryView::k64Bit) {
    subject_->SetValue(key_, name, ValueType::kString, text, view);
  }

  std::unique_ptr<RegistrySubject> subject_;
  AnsiText key_;
};

TEST_P(RegistryContract, AbsentKeysAndValuesSayWhereTheReadStopped) {
  subject_->AddKey(key_, RegistryView::k64Bit);
  EXPECT_EQ(Exists(key_ + "\\none\\").failed, RegistryStep::kOpenKey);
  EXPECT_EQ(Read(key_ + "\\none", "value").status.failed, RegistryStep::kOpenKey);
  EXPECT_EQ(Exists(key_, "missing").failed, RegistryStep::kQueryValue);
  const host::RegistryValue missing = Read(key_, "missing");
  EXPECT_EQ(missing.status.failed, RegistryStep::kQueryValue);
  EXPECT_TRUE(missing.data.empty());
  EXPECT_EQ(missing.status.path, key_ + "|missing");
  EXPECT_EQ(subject_->Registry().EntryExists(static_cast<RegistryRoot>(9), {key_, ""}).failed,
            RegistryStep::kInvalidRoot);
}

TEST_P(RegistryContract, KeyPathsOpenAsTheSystemOpensThem) {
  subject_->AddKey(key_ + "\\level", RegistryView::k64Bit);
  struct Case {
    AnsiText path;
    bool opens;
  };
  const Case cases[] = {
      {key_, true},
      {key_ + "\\", true},               // a trailing backslash names the key alone
      {key_ + "\\level", true},
      // Empty levels are passed over (Windows does so from its cache of
      // open keys, and refuses them on a rare miss of it).
      {key_ + "\\\\level", true},
      {key_ + "\\level\\\\", true},
      {"\\" + key_, false},
      {key_ + "\\none", false},
      {"", true},                        // the root itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(static_cast<bool>(Exists(c.path)), c.opens);
  }
}

TEST_P(RegistryContract, OnlyThe64BitViewIsReadOnA64BitWindows) {
  if (!subject_->Registry().IsNative64Bit()) GTEST_SKIP() << "one view only";
  subject_->SetValue(key_ + "\\only32", "v", ValueType::kString, "x", RegistryView::k32Bit);
  subject_->SetValue(key_ + "\\only64", "v", ValueType::kString, "y", RegistryView::k64Bit);
  EXPECT_EQ(Exists(key_ + "\\only32\\").failed, RegistryStep::kOpenKey);
  EXPECT_EQ(Read(key_ + "\\only32", "v").status.failed, RegistryStep::kOpenKey);
  EXPECT_TRUE(Exists(key_ + "\\only64\\"));
  EXPECT_EQ(Read(key_ + "\\only64", "v").data, AnsiText("y", 2));
}

struct TypeCase {
  const char* name;
  ValueType type;
  ByteBuffer written;
  ByteBuffer read;  // empty: the value reads as empty
};

// Whatever the type, the value's bytes come back as the ANSI functions give
// them: strings in code page 936 with their zero, unexpanded; numbers and
// binaries as stored.
TEST_P(RegistryContract, EveryValueTypeReadsAsItsRawBytes) {
  using namespace std::string_literals;
  const ByteBuffer multi = Cp936("甲") + "\0"s + Cp936("乙") + "\0\0"s;
  const TypeCase cases[] = {
      {"string", ValueType::kString, Cp936("C:\\安装\\u.exe"), Cp936("C:\\安装\\u.exe") + "\0"s},
      {"empty string", ValueType::kString, "", "\0"s},
      {"expandable", ValueType::kExpandString, "%SystemRoot%\\x", "%SystemRoot%\\x\0"s},
      {"multi", ValueType::kMultiString, multi, multi},
      {"dword", ValueType::kDword, "\x02\x01\0\0"s, "\x02\x01\0\0"s},
      {"binary", ValueType::kBinary, "\0\x01\0"s, "\0\x01\0"s},
      {"empty binary", ValueType::kBinary, "", ""},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    subject_->SetValue(key_, c.name, c.type, c.written, RegistryView::k64Bit);
    const host::RegistryValue value = Read(key_, c.name);
    EXPECT_EQ(value.data, c.read);
    EXPECT_EQ(static_cast<bool>(value.status), !c.read.empty());
    EXPECT_EQ(Exists(key_, c.name).failed, c.read.empty() ? RegistryStep::kEmptyValue : RegistryStep::kNone);
  }
}

TEST_P(RegistryContract, LongValuesComeBackWhole) {
  AnsiText text;
  for (int i = 0; i < 6000; ++i) text += Cp936("卸载程序\\x");
  SetString("long", text);
  EXPECT_EQ(Read(key_, "long").data, text + '\0');
}

TEST_P(RegistryContract, NamesInCodePage936AndInOtherLetterCaseFindTheirEntry) {
  // 乗 is 0x81 0x5C: its second byte is no backslash.
  const AnsiText chinese = key_ + "\\" + Cp936("测试乗键");
  subject_->SetValue(chinese, Cp936("卸载串"), ValueType::kString, Cp936("值"), RegistryView::k64Bit);
  subject_->SetValue(key_, Cp936("ωmega"), ValueType::kString, "w", RegistryView::k64Bit);
  subject_->SetValue(key_, "Value", ValueType::kString, "v", RegistryView::k64Bit);
  EXPECT_TRUE(Exists(chinese + "\\"));
  EXPECT_EQ(Read(chinese, Cp936("卸载串")).data, Cp936("值") + '\0');
  EXPECT_EQ(Exists(key_ + "\\" + Cp936("测试")).failed, RegistryStep::kOpenKey);
  EXPECT_TRUE(Exists(key_, "VALUE"));
  EXPECT_TRUE(Exists(key_, Cp936("ΩMEGA")));
  EXPECT_EQ(Read(key_, Cp936("ΩMega")).data, AnsiText("w", 2));
  AnsiText upperKey = key_;
  for (char& c : upperKey) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  EXPECT_EQ(Read(upperKey, "value").data, AnsiText("v", 2));
}

INSTANTIATE_TEST_SUITE_P(, RegistryContract,
                         testing::ValuesIn(Makers(&MakeMemoryRegistry, SFX_REAL_TWIN(&MakeWin32Registry))),
                         MakerName());

}  // namespace
}  // namespace sfx::contract
