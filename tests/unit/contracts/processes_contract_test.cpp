// The process list and EndProcessByName: the recording double and the
// system's processes (under Wine, copies of a sleeping helper started under
// the names each case needs) answer the same cases.
#include <gtest/gtest.h>

#include <algorithm>

#include "contracts/subject.h"

namespace sfx::contract {
namespace {

class ProcessesContract : public testing::TestWithParam<SubjectMaker<ProcessesSubject>> {
 protected:
  void SetUp() override { subject_ = GetParam().make(); }
  host::Processes& Processes() { return subject_->Processes(); }
  const host::ProcessRecord* Listed(std::uint32_t id) {
    list_ = Processes().ListProcesses();
    auto it = std::find_if(list_.begin(), list_.end(), [&](const host::ProcessRecord& r) { return r.processId == id; });
    return it == list_.end() ? nullptr : &*it;
  }

  std::unique_ptr<ProcessesSubject> subject_;
  std::vector<host::ProcessRecord> list_;
};

TEST_P(ProcessesContract, ListsAStartedProcessUnderItsOwnSpelling) {
  for (const char* name : {"SfxContract.exe", "安装程序Ab.exe"}) {
    SCOPED_TRACE(name);
    const std::uint32_t id = subject_->Start(Cp936(name));
    ASSERT_NE(id, 0u);
    const host::ProcessRecord* record = Listed(id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->executableName, Cp936(name));
    ASSERT_NE(Listed(subject_->OwnId()), nullptr);
    EXPECT_EQ(Listed(subject_->OwnId())->executableName, subject_->OwnName());
    subject_->Finish(id);
  }
}

struct NameCase {
  const char* running;
  const char* asked;
  bool ends;
};

// Letter case is ignored as the system ignores it in file names, beyond
// ASCII too; a two-byte character is never split into bytes whose case
// could be changed.
constexpr NameCase kNameCases[] = {
    {"SfxContract.exe", "sfxCONTRACT.EXE", true},
    {"SfxContract.exe", "SfxContract.exe", true},
    {"αβγ合同.exe", "ΑΒΓ合同.EXE", true},          // Greek
    {"сон.exe", "СОН.exe", true},                  // Cyrillic
    {"ｓｌｅｅｐ.exe", "ＳＬＥＥＰ.exe", true},    // full-width Latin
    {"ⅱ工具.exe", "Ⅱ工具.exe", true},             // Roman numerals
    {"丄.exe", "乤.exe", false},                   // 0x81 0x41 and 0x81 0x61: other characters
    {"SfxContract.exe", "SfxContract", false},     // names match whole
    {"SfxContract.exe", "SfxContract.exe ", false},
    {"ā.exe", "a.exe", false},                     // an accent is no letter case
};

TEST_P(ProcessesContract, EndsTheProcessWhoseNameMatchesIgnoringLetterCase) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(std::string(c.running) + " asked as " + c.asked);
    const std::uint32_t id = subject_->Start(Cp936(c.running));
    ASSERT_NE(id, 0u);
    const int result = Processes().EndProcessByName(Cp936(c.asked));
    EXPECT_EQ(result != 0, c.ends);
    if (c.ends) {
      EXPECT_TRUE(subject_->WaitUntilEnded(id));
    } else {
      EXPECT_TRUE(subject_->StillRunning(id));
    }
    subject_->Finish(id);
  }
}

TEST_P(ProcessesContract, EndsNothingForAnEmptyOrUnknownNameOrItself) {
  const std::uint32_t id = subject_->Start(Cp936("SfxContract.exe"));
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Processes().EndProcessByName(""), 0);
  EXPECT_EQ(Processes().EndProcessByName(Cp936("没有这个程序.exe")), 0);
  AnsiText own = subject_->OwnName();
  std::transform(own.begin(), own.end(), own.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
  EXPECT_EQ(Processes().EndProcessByName(own), 0);
  EXPECT_TRUE(subject_->StillRunning(id));
  subject_->Finish(id);
}

TEST_P(ProcessesContract, AProcessThatHasEndedIsNeitherListedNorEnded) {
  const std::uint32_t id = subject_->Start(Cp936("SfxEnded.exe"));
  ASSERT_NE(id, 0u);
  subject_->Finish(id);
  EXPECT_EQ(Listed(id), nullptr);
  EXPECT_EQ(Processes().EndProcessByName(Cp936("SfxEnded.exe")), 0);
}

TEST_P(ProcessesContract, EachCallEndsOneProcessTheFirstInSnapshotOrder) {
  const std::uint32_t a = subject_->Start(Cp936("SfxTwice.exe"));
  const std::uint32_t b = subject_->Start(Cp936("SfxTwice.exe"));
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  list_ = Processes().ListProcesses();
  const auto first = std::find_if(list_.begin(), list_.end(),
                                  [&](const host::ProcessRecord& r) { return r.processId == a || r.processId == b; });
  ASSERT_NE(first, list_.end());
  const std::uint32_t victim = first->processId;
  const std::uint32_t survivor = victim == a ? b : a;
  EXPECT_NE(Processes().EndProcessByName(Cp936("sfxtwice.exe")), 0);
  EXPECT_TRUE(subject_->WaitUntilEnded(victim));
  EXPECT_TRUE(subject_->StillRunning(survivor));
  EXPECT_NE(Processes().EndProcessByName(Cp936("SFXTWICE.EXE")), 0);
  EXPECT_TRUE(subject_->WaitUntilEnded(survivor));
  EXPECT_EQ(Processes().EndProcessByName(Cp936("SfxTwice.exe")), 0);
  subject_->Finish(a);
  subject_->Finish(b);
}

TEST_P(ProcessesContract, AWindowTitledWithTheNameChoosesTheProcessFirst) {
  // Both run SfxTitled.exe; the second one's window carries the name.
  const std::uint32_t plain = subject_->Start(Cp936("SfxTitled.exe"));
  const std::uint32_t titled = subject_->StartWithWindow(Cp936("SfxTitled.exe"), Cp936("SfxTitled.exe"));
  const std::uint32_t other = subject_->StartWithWindow(Cp936("SfxOther.exe"), Cp936("合同 窗口 Title"));
  ASSERT_NE(plain, 0u);
  ASSERT_NE(titled, 0u);
  ASSERT_NE(other, 0u);
  EXPECT_NE(Processes().EndProcessByName(Cp936("SfxTitled.exe")), 0);
  EXPECT_TRUE(subject_->WaitUntilEnded(titled));
  EXPECT_TRUE(subject_->StillRunning(plain));
  // A title names a process whatever its executable is called, and its
  // letter case does not matter.
  EXPECT_NE(Processes().EndProcessByName(Cp936("合同 窗口 TITLE")), 0);
  EXPECT_TRUE(subject_->WaitUntilEnded(other));
  EXPECT_TRUE(subject_->StillRunning(plain));
  subject_->Finish(plain);
}

INSTANTIATE_TEST_SUITE_P(, ProcessesContract,
                         testing::ValuesIn(Makers(&MakeRecordingProcesses, SFX_REAL_TWIN(&MakeWin32Processes))),
                         MakerName());

}  // namespace
}  // namespace sfx::contract
