// The completion: the desktop shortcut from its three fields, the window
// hidden, the program started, the installer ended.
#include "install/completion.h"

#include <gtest/gtest.h>

#include "install/install_texts.h"
#include "install/installer_fixture.h"

namespace sfx::testing {
namespace {

using ui::Control;
using ui::Property;
using Lines = std::vector<std::string>;

// One shortcut text and the three fields it must yield when the software is called "App".
struct FieldsCase {
  const char* name;
  AnsiText shortcutSpec;
  AnsiText target;
  AnsiText linkName;
  AnsiText description;
};

// Gives GoogleTest a name to print for the case; without it a failure would show the struct as raw
// bytes.
void PrintTo(const FieldsCase& c, std::ostream* os) { *os << c.name; }

class ShortcutFieldsTest : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(ShortcutFieldsTest, EachFieldTakesItsOwnDefault) {
  const install::ShortcutFields fields = install::ShortcutFieldsFrom(GetParam().shortcutSpec, "App");
  EXPECT_EQ(fields.target, GetParam().target);
  EXPECT_EQ(fields.name, GetParam().linkName);
  EXPECT_EQ(fields.description, GetParam().description);
}

// Has to stay above the table: objects initialised at run time are set up in the order of their
// definition within a file, and the rows copy this text.
const AnsiText kDefaultDescription = "App" + AnsiText(install::texts::kShortcutDescriptionSuffix);

// An empty piece counts the same as an absent one. "|Link" gives an empty target, which becomes
// App\App.exe, then the name Link, and no third piece, so the default description.
const FieldsCase kFieldsCases[] = {
    {"EmptySpecTakesEveryDefault", "", "App\\App.exe", "App", kDefaultDescription},
    {"SingleFieldSetsOnlyTheTarget", "bin\\run.exe", "bin\\run.exe", "App", kDefaultDescription},
    {"TargetWithEmptyNameAndDescription", "bin\\run.exe||", "bin\\run.exe", "App", kDefaultDescription},
    {"EmptyMiddleFieldTakesItsDefaultAlone", "bin\\run.exe||Runs it", "bin\\run.exe", "App", "Runs it"},
    {"AllThreeFields", "a.exe|Link|Desc", "a.exe", "Link", "Desc"},
    {"FieldsBeyondTheThirdAreIgnored", "a.exe|Link|Desc|more", "a.exe", "Link", "Desc"},
    {"EmptyTargetWithAName", "|Link", "App\\App.exe", "Link", kDefaultDescription},
    // "\x95\x7C" is one character whose second byte is a bar.
    {"BarInsideAChineseCharacterSplitsNothing", "a\x95\x7C" "b.exe", "a\x95\x7C" "b.exe", "App", kDefaultDescription},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShortcutFieldsTest, ::testing::ValuesIn(kFieldsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The spec has two pieces, so the link is named My App and the description is the default. Its
// target is relative, and the expected calls show it joined to the install folder.
TEST_F(InstallerTest, SuccessfulInstallCreatesTheShortcutHidesStartsAndEnds) {
  settings_.shortcutSpec = "App\\App.exe|My App";
  Start(settings_);
  AcceptTwice();
  const AnsiText dir = dir_.ansi() + "\\";
  EXPECT_EQ(StatusLines(),
            (Lines{AnsiText(install::texts::kPreparing), AnsiText(install::texts::kExtracting),
                   AnsiText(install::texts::kUnpacking), AnsiText(install::texts::kUnpacked),
                   AnsiText(install::texts::kCreatingShortcut), AnsiText(install::texts::kInstalled)}));
  EXPECT_EQ(ShellCalls("GetDesktopFolder").size(), 1u);
  EXPECT_EQ(ShellCalls("CreateShortcut"),
            Lines{"CreateShortcut C:\\Users\\user\\Desktop\\My App.lnk|" + dir + "App\\App.exe|" + kDefaultDescription});
  // Hiding is the last call the window may receive; any window call made after it would take its
  // place at the end of the log.
  EXPECT_EQ(window_.calls.back(), "SetProperty 窗口.5 false");
  // The last three shell calls are compared as one list, so their order counts too: start, wait a
  // second, end.
  const Lines tail(shell_.calls.end() - 3, shell_.calls.end());
  EXPECT_EQ(tail, (Lines{"StartProgram " + dir + "App\\App.exe", "DelayWithEvents 1000", "EndProgram 0"}));
  EXPECT_EQ(shell_.endedWith, 0u);
}

TEST_F(InstallerTest, FailedInstallLeavesAcceptDisabledAndCompletesNothing) {
  Start(settings_);
  installer_->OnAcceptClicked();
  // The second click is the one that installs, so the missing folder has to be in the path box
  // before it.
  window_.SetProperty(Control::编辑框路径, Property::kText, dir_.Ansi("missing"));
  installer_->OnAcceptClicked();
  EXPECT_TRUE(window_.GetTruth(Control::按钮接受, Property::kDisabled));
  EXPECT_TRUE(ShellCalls("CreateShortcut").empty());
  EXPECT_TRUE(ShellCalls("StartProgram").empty());
  // endedWith holds a value once the program has been ended, so being unset differs from having
  // ended with 0.
  EXPECT_FALSE(shell_.endedWith);
  // A further click finds Install again, but the button is disabled: the
  // real window delivers none.
}

TEST_F(InstallerTest, WithoutADesktopFolderNoShortcutIsMadeButTheProgramStarts) {
  // An empty desktop folder skips just the shortcut; starting the program and ending with 0 follow
  // as usual.
  shell_.desktopFolder = "";
  Start(settings_);
  AcceptTwice();
  EXPECT_TRUE(ShellCalls("CreateShortcut").empty());
  EXPECT_EQ(ShellCalls("StartProgram").size(), 1u);
  EXPECT_EQ(shell_.endedWith, 0u);
}

TEST_F(InstallerTest, CancelDuringTheLastWaitEndsOnceWithZero) {
  shell_.duringEveryDelay = [this](std::int32_t ms) {
    // The length picks out the wait between starting the program and ending the installer, as the
    // waits of the installation itself last 10 and 3000 ms.
    if (ms == 1000) installer_->OnRejectClicked();
  };
  Start(settings_);
  AcceptTwice();
  // The cancel ends the program inside the wait, so the ending that normally follows the wait must
  // not show up as a second call.
  EXPECT_EQ(ShellCalls("EndProgram"), Lines{"EndProgram 0"});
}

}  // namespace
}  // namespace sfx::testing
