// The installation run over real files: the status log, the archive in the
// target folder, the extraction, the failure advice, the processes ended
// first, and the ways the program can end in the middle.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/file_operations.h"
#include "host/forwarding_file_system.h"
#include "install/install_texts.h"
#include "install/installation_run.h"
#include "install/installer_fixture.h"

namespace sfx::testing {
namespace {

using ui::Control;
using ui::Property;
namespace texts = install::texts;
using Lines = std::vector<std::string>;

// The texts are compared and joined as AnsiText, which this makes from a view explicitly.
AnsiText Text(std::string_view t) { return AnsiText(t); }

const AnsiText kAdvice = Text(texts::kNoRights);
const AnsiText kClickCancel = Text(texts::kClickCancel);

class InstallationRunTest : public InstallerTest {
 protected:
  // Has to name the very file that the run writes for "App". With a wrong name the checks that it
  // is gone would pass for nothing; the test that closes the window in a wait is the one that
  // expects to find it.
  std::filesystem::path TempArchive() const { return dir_.Native("App\xE5\xAE\x89\xE8\xA3\x85\xE5\x8C\x85\xE6\x96\x87\xE4\xBB\xB6.zip"); }
  // Runs the installation into `path` as Install does (the log emptied
  // first), without the completion.
  void Run(const AnsiText& path) {
    window_.SetProperty(Control::编辑框显示内容, Property::kText, AnsiText());
    install::RunInstallation(installer_->state(), path);
  }
};

// The baseline the failure tests depart from: the same first lines, then success in place of the
// advice.
TEST_F(InstallationRunTest, SuccessfulRunLogsFourLinesExtractsAndRemovesTheArchive) {
  Start(settings_);
  Run(dir_.ansi());
  EXPECT_EQ(StatusLines(), (Lines{Text(texts::kPreparing), Text(texts::kExtracting), Text(texts::kUnpacking),
                                  Text(texts::kUnpacked)}));
  EXPECT_EQ(installer_->state().installSucceeded, 1);
  EXPECT_EQ(installer_->state().installDir, dir_.ansi() + "\\");
  EXPECT_EQ(ReadBytes(dir_.Native("App/readme.txt")), "hello");
  EXPECT_EQ(ReadBytes(dir_.Native("App/App.exe")).size(), 100000u);
  EXPECT_FALSE(std::filesystem::exists(TempArchive()));
  EXPECT_EQ(window_.BarPosition(), 100);
  // A paint pass after every entry at least.
  EXPECT_GE(window_.paintPasses, 3);
  // A status line is followed by a 10 ms delay, so four lines give four of them. The 3000 ms wait
  // comes after the first line, before the archive is written.
  EXPECT_EQ(ShellCalls("DelayWithEvents"),
            (Lines{"DelayWithEvents 10", "DelayWithEvents 3000", "DelayWithEvents 10", "DelayWithEvents 10",
                   "DelayWithEvents 10"}));
  EXPECT_TRUE(ShellCalls("OpenWebAddress").empty());
  EXPECT_FALSE(shell_.endedWith);
}

// The fixture's archive has three entries, and the share is cut to a whole number: 1 of 3 gives
// 33, 2 of 3 gives 66, 3 of 3 gives 100. The first 0 is the bar being reset.
TEST_F(InstallationRunTest, ProgressReportsRiseToHundredEntryByEntry) {
  Start(settings_);
  Run(dir_.ansi());
  Lines positions;
  for (const std::string& call : window_.calls) {
    // rfind with position 0 tests for a prefix. The value is whatever follows the last space of
    // the recorded call.
    if (call.rfind("SetProperty 进度条1.13 ", 0) == 0) positions.push_back(call.substr(call.rfind(' ') + 1));
  }
  EXPECT_EQ(positions, (Lines{"0", "33", "66", "100"}));
}

struct WriteFailureCase {
  const char* name;
  AnsiText errorPage;
};

void PrintTo(const WriteFailureCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class WriteFailureTest : public InstallationRunTest, public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(WriteFailureTest, MissingFolderGivesTheWriteFailureAndAdvice) {
  package::PackageSettings settings = settings_;
  // Changes a copy, so settings_ keeps the fixture's own page.
  settings.errorPage = GetParam().errorPage;
  Start(settings);
  Run(dir_.Ansi("missing"));
  // The extracting line is absent because the run stops at the failed write. The address is joined
  // straight onto the advice text, so an empty one leaves that line ending where the text ends.
  EXPECT_EQ(StatusLines(), (Lines{Text(texts::kPreparing), Text(texts::kWriteFailed), kAdvice,
                                  Text(texts::kTryAsAdministrator) + GetParam().errorPage, kClickCancel}));
  EXPECT_EQ(installer_->state().installSucceeded, 0);
  EXPECT_FALSE(std::filesystem::exists(dir_.Native("missing")));
  // The link box receives the address even when it is empty; opening the page is the step that an
  // empty address skips.
  EXPECT_EQ(window_.GetText(Control::超级链接框1, Property::kWebAddress), GetParam().errorPage);
  if (GetParam().errorPage.empty()) {
    EXPECT_TRUE(ShellCalls("OpenWebAddress").empty());
  } else {
    EXPECT_EQ(ShellCalls("OpenWebAddress"), Lines{"OpenWebAddress " + GetParam().errorPage});
  }
}

const WriteFailureCase kWriteFailureCases[] = {
    {"WithAnErrorPageItOpens", "https://example.com/help"},
    {"WithoutAnErrorPageTheAdviceEndsAtTheColonAndNothingOpens", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, WriteFailureTest, ::testing::ValuesIn(kWriteFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the archive is found and read but an entry is bad, which is reported as 0. An archive that
// cannot be found gives -1 in a later test.
TEST_F(InstallationRunTest, DamagedArchiveGivesTheExtractionFailureWithCodeZero) {
  // A valid layout whose stored file fails its CRC-32.
  ZipEntrySpec bad;
  bad.name = "App.exe";
  bad.data = "data";
  bad.corruptCrc = true;
  // Stored, so the data itself reads without trouble and the checksum is the one thing wrong.
  bad.method = 0;
  archive_ = BuildZip({FolderEntry("App/"), bad});
  Start(settings_);
  Run(dir_.ansi());
  EXPECT_EQ(StatusLines(), (Lines{Text(texts::kPreparing), Text(texts::kExtracting), Text(texts::kUnpacking),
                                  Text(texts::kUnpackFailed) + "0", kAdvice,
                                  Text(texts::kTryAsAdministrator) + settings_.errorPage, kClickCancel}));
  EXPECT_EQ(installer_->state().installSucceeded, 0);
  // The temporary archive is removed after a failed extraction as well as after a good one.
  EXPECT_FALSE(std::filesystem::exists(TempArchive()));
  EXPECT_EQ(ShellCalls("OpenWebAddress"), Lines{"OpenWebAddress " + settings_.errorPage});
}

// The real files, except that nothing is found at a ".zip" path: the
// archive is gone by the time the component looks, as when a scanner takes
// it away.
class ArchiveHidingFileSystem : public host::ForwardingFileSystem {
 public:
  // Forwards to the real files, so the archive is truly written to and removed from the disk; just
  // the question whether it is there gets a false answer.
  ArchiveHidingFileSystem() : ForwardingFileSystem(host::RealFileSystem()) {}
  // Goes by the ending of the path alone, so the target folder and the extracted files are still
  // seen.
  bool Accessible(const AnsiText& p) override { return !p.ends_with(".zip") && inner_.Accessible(p); }
};

TEST_F(InstallationRunTest, ArchiveNotFoundGivesTheExtractionFailureWithCodeMinusOneAndIsRemoved) {
  ArchiveHidingFileSystem files;
  files_ = &files;
  Start(settings_);
  Run(dir_.ansi());
  EXPECT_EQ(StatusLines(), (Lines{Text(texts::kPreparing), Text(texts::kExtracting), Text(texts::kUnpacking),
                                  Text(texts::kUnpackFailed) + "-1", kAdvice,
                                  Text(texts::kTryAsAdministrator) + settings_.errorPage, kClickCancel}));
  // Removal must not depend on Accessible, which denies that the file exists; the check looks at
  // the real disk.
  EXPECT_FALSE(std::filesystem::exists(TempArchive()));
  // No entry was reached, so no progress was reported after the reset to 0.
  EXPECT_EQ(window_.BarPosition(), 0);
}

struct InstallDirCase {
  const char* name;
  AnsiText path;
  AnsiText installDir;
};

void PrintTo(const InstallDirCase& c, std::ostream* os) { *os << c.name; }

class InstallDirTest : public ::testing::TestWithParam<InstallDirCase> {};

// The temporary archive's path is a plain join of folder, name and suffix, which works because
// InstallDirFrom has made sure of the closing backslash.
TEST_P(InstallDirTest, EndsInOneBackslash) {
  EXPECT_EQ(install::InstallDirFrom(GetParam().path), GetParam().installDir);
  EXPECT_EQ(install::TempArchivePath(install::InstallDirFrom(GetParam().path), "App"),
            GetParam().installDir + "App" + Text(texts::kTempArchiveSuffix));
}

// Just a final backslash byte counts as an ending. "D:/Apps/" therefore becomes "D:/Apps/\", and
// an empty path becomes a backslash alone.
const InstallDirCase kInstallDirCases[] = {
    {"BackslashIsKept", "C:\\Program Files\\", "C:\\Program Files\\"},
    {"FolderGetsABackslash", "C:\\Program Files", "C:\\Program Files\\"},
    {"SlashGetsABackslashToo", "D:/Apps/", "D:/Apps/\\"},
    {"DriveRootIsKept", "C:\\", "C:\\"},
    // \x95\x5C is one character whose second byte is a backslash; only the
    // last byte is looked at.
    {"TrailByteBackslashCountsAsTheLastByte", "D:\\\xC8\xED\x95\x5C", "D:\\\xC8\xED\x95\x5C"},
    {"EmptyPathIsALoneBackslash", "", "\\"},
};

INSTANTIATE_TEST_SUITE_P(Cases, InstallDirTest, ::testing::ValuesIn(kInstallDirCases),
                         [](const auto& info) { return std::string(info.param.name); });

// expectedCalls holds one name for each record that must be ended, in the order the calls are
// made, so a name can occur twice.
struct EndCase {
  const char* name;
  AnsiText processesToEnd;
  std::vector<host::ProcessRecord> running;
  Lines expectedCalls;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndListedProcessesTest : public InstallerTest, public ::testing::WithParamInterface<EndCase> {};

// The list is worked through name by name, and for each name the records are compared exactly.
// "b.exe,a.exe" ends b.exe first although a.exe stands first among the records, and in "a.exe,
// b.exe" the second piece keeps its space and matches nothing.
TEST_P(EndListedProcessesTest, EndsEachMatchingRecordByItsOwnName) {
  Start(settings_);
  processes_.running = GetParam().running;
  install::EndListedProcesses(installer_->state(), GetParam().processesToEnd);
  EXPECT_EQ(processes_.endCalls, GetParam().expectedCalls);
  // One snapshot serves the whole list, and it is taken even when the list is empty.
  EXPECT_EQ(processes_.snapshots, 1);
}

// The installer's own id is 4242 (the window double's owner).
const EndCase kEndCases[] = {
    {"TwoMatchingRecordsGiveTwoCalls", "app.exe", {{10, "app.exe"}, {11, "other.exe"}, {12, "app.exe"}},
     {"app.exe", "app.exe"}},
    {"OtherLetterCaseEndsNothing", "App.exe", {{10, "app.exe"}}, {}},
    {"OwnProcessIsNeverEnded", "setup.exe", {{4242, "setup.exe"}, {13, "setup.exe"}}, {"setup.exe"}},
    {"EmptyPieceMatchesNothingEvenANamelessRecord", "a.exe,,b.exe", {{10, ""}, {11, "b.exe"}}, {"b.exe"}},
    {"NamesAreTakenInListOrder", "b.exe,a.exe", {{10, "a.exe"}, {11, "b.exe"}}, {"b.exe", "a.exe"}},
    {"SpacesAreNotTrimmed", "a.exe, b.exe", {{10, "a.exe"}, {11, "b.exe"}}, {"a.exe"}},
    {"EmptyListEndsNothing", "", {{10, "a.exe"}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, EndListedProcessesTest, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks that the setting reaches the run. Here the ids are compared, where the cases above
// compare the names passed to the calls.
TEST_F(InstallationRunTest, ListedProcessesAreEndedBeforeTheWait) {
  settings_.processesToEnd = "App.exe";
  processes_.running = {{7, "App.exe"}};
  Start(settings_);
  Run(dir_.ansi());
  EXPECT_EQ(processes_.ended, std::vector<std::uint32_t>{7});
}

TEST_F(InstallationRunTest, CancelDuringTheThreeSecondWaitEndsAtOnce) {
  Start(settings_);
  // The hook runs inside the delay, as a click handled during the wait would. The 3000 ms test
  // keeps it from acting in the 10 ms delays.
  shell_.duringEveryDelay = [this](std::int32_t ms) {
    if (ms == 3000) installer_->OnRejectClicked();
  };
  // Goes through the real clicks instead of Run, so the cancel arrives while the handler of the
  // accept button is still at work.
  installer_->OnAcceptClicked();
  window_.SetProperty(Control::编辑框路径, Property::kText, dir_.ansi());
  installer_->OnAcceptClicked();
  // No further delay or status line follows the cancel. The archive is not there either, which
  // places the wait before the write.
  EXPECT_EQ(shell_.calls, (Lines{"DelayWithEvents 10", "DelayWithEvents 3000", "EndProgram 0"}));
  EXPECT_EQ(StatusLines(), Lines{Text(texts::kPreparing)});
  EXPECT_FALSE(std::filesystem::exists(TempArchive()));
}

// Unlike a cancel, a closed window ends nothing by itself. The run carries on until it next needs
// the window, and then ends with -1 instead of 0.
TEST_F(InstallationRunTest, WindowClosedInAWaitEndsWithMinusOneAtTheNextStatusLine) {
  Start(settings_);
  shell_.duringEveryDelay = [this](std::int32_t ms) {
    if (ms == 3000) window_.exists = false;
  };
  Run(dir_.ansi());
  EXPECT_EQ(shell_.calls, (Lines{"DelayWithEvents 10", "DelayWithEvents 3000", "EndProgram -1"}));
  // The exit code is unsigned, so -1 is kept as 4294967295.
  EXPECT_EQ(shell_.endedWith, static_cast<std::uint32_t>(-1));
  EXPECT_EQ(StatusLines(), Lines{Text(texts::kPreparing)});
  // The archive was written before the window was found gone; nothing
  // after that ran.
  EXPECT_TRUE(std::filesystem::exists(TempArchive()));
  EXPECT_FALSE(std::filesystem::exists(dir_.Native("App")));
}

TEST_F(InstallationRunTest, WindowClosedDuringExtractionEndsWithMinusOneAtTheNextProgressUpdate) {
  Start(settings_);
  // Closed while the repaints after the first entry (the folder) are let
  // through; the second entry is written, its progress update finds no
  // window.
  window_.duringPaints = [this] { window_.exists = false; };
  Run(dir_.ansi());
  // Three delays of 10 ms for the three status lines and the long wait, then the end; the line
  // that reports success is not reached.
  EXPECT_EQ(shell_.calls, (Lines{"DelayWithEvents 10", "DelayWithEvents 3000", "DelayWithEvents 10",
                                 "DelayWithEvents 10", "EndProgram -1"}));
  EXPECT_EQ(ReadBytes(dir_.Native("App/readme.txt")), "hello");
  // App.exe is the third entry, and the program has ended before its turn.
  EXPECT_FALSE(std::filesystem::exists(dir_.Native("App/App.exe")));
  EXPECT_EQ(StatusLines(), (Lines{Text(texts::kPreparing), Text(texts::kExtracting), Text(texts::kUnpacking)}));
}

TEST_F(InstallationRunTest, PaintsAreLetThroughInsideALongEntry) {
  ZipEntrySpec big;
  big.name = "big.bin";
  // 9 MiB passes the 4 MiB step twice, at 4 and at 8, and does not end on a step, so the passes
  // inside the entry cannot be confused with the one after it.
  big.data = std::string(9 * 1024 * 1024, 'b');
  big.method = 0;
  archive_ = BuildZip({big});
  Start(settings_);
  // -1 means that no paint has been seen yet, as the bar cannot hold it. The hook then records the
  // first paint and leaves the value alone on later ones.
  int barAtPaint = -1;
  window_.duringPaints = [&] {
    if (barAtPaint == -1) barAtPaint = window_.GetNumber(Control::进度条1, Property::kPosition);
  };
  Run(dir_.ansi());
  // Has to hold before the bar is judged: a run that failed early would also leave it at 0.
  ASSERT_EQ(installer_->state().installSucceeded, 1);
  // Two passes inside the entry (every 4 MiB) before its progress report,
  // one after it.
  EXPECT_GE(window_.paintPasses, 3);
  // With a single entry its report sets the bar straight to 100, so a 0 at the first paint shows
  // that the paint came from inside the entry.
  EXPECT_EQ(barAtPaint, 0);
}

}  // namespace
}  // namespace sfx::testing
