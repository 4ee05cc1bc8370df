// Start-up, the licence page, the switch to the install page and the small
// actions that do not change the page.
#include <gtest/gtest.h>

#include "install/install_texts.h"
#include "install/installation_run.h"
#include "install/installer_fixture.h"

namespace sfx::testing {
namespace {

using ui::Control;
using ui::ControlRect;
using ui::Property;

TEST_F(InstallerTest, DamagedPackageShowsTheRefusalAndEndsBeforeAnyPropertyIsSet) {
  std::string block = PackageBlock(settings_, archive_);
  // Flips a single bit and leaves the length alone, so the refusal has to come from a check of the
  // content; comparing sizes would let this block through.
  block[block.size() / 2] ^= 0x01;
  StartWithBlock(block);
  ASSERT_EQ(shell_.calls.size(), 2u);
  EXPECT_EQ(shell_.calls[0].rfind("ShowMessageBox setup.exe\r\n", 0), 0u) << shell_.calls[0];
  // style 16, title 安装程序已经损坏
  EXPECT_NE(shell_.calls[0].find("|16|\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xD2\xD1\xBE\xAD\xCB\xF0\xBB\xB5"),
            std::string::npos);
  EXPECT_EQ(shell_.calls[1], "EndProgram 0");
  // Neither double was touched, so the package is checked before the registry is searched for a
  // folder and before any page text is set.
  EXPECT_TRUE(window_.calls.empty());
  EXPECT_TRUE(registry_.calls.empty());
}

TEST_F(InstallerTest, MissingPackageIsRefusedLikeADamagedOne) {
  StartWithBlock("");
  ASSERT_EQ(shell_.calls.size(), 2u);
  EXPECT_EQ(shell_.calls[1], "EndProgram 0");
  EXPECT_TRUE(window_.calls.empty());
}

TEST_F(InstallerTest, CreatedHandlerFillsTheLicencePageInOrder) {
  Start(settings_);
  EXPECT_EQ(installer_->state().ownProcessId, 4242u);
  // Which folder is proposed depends on the machine; the default-folder
  // table covers the value.
  ASSERT_EQ(window_.calls.size(), 5u);
  EXPECT_EQ(window_.calls[0].rfind("SetProperty 编辑框路径.8 ", 0), 0u);
  EXPECT_EQ(window_.calls[1], "SetProperty 窗口.8 Licence");
  EXPECT_EQ(window_.calls[2], "SetProperty 编辑框显示内容.8 Licence text");
  // Pictures are recorded by their length, "ICON" as 4 bytes and "COVER" as 5; Picture below
  // compares the contents.
  EXPECT_EQ(window_.calls[3], "SetProperty 窗口.20 4 bytes");
  EXPECT_EQ(window_.calls[4], "SetProperty 画板版权图片.10 5 bytes");
  EXPECT_EQ(window_.Picture(Control::窗口), "ICON");
  EXPECT_EQ(window_.Picture(Control::画板版权图片), "COVER");
  EXPECT_TRUE(shell_.calls.empty());
}

TEST_F(InstallerTest, EarlierInstallationFromTheRegistryIsProposed) {
  // The uninstall entry points into the scratch folder, where App exists.
  const AnsiText parent = dir_.ansi() + "\\";
  // Must exist before Start, because an entry whose folder is gone is not proposed.
  std::filesystem::create_directories(dir_.Native("App"));
  registry_.SetValue(host::RegistryRoot::kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App",
                     "UninstallString", parent + "App\\uninst.exe");
  Start(settings_);
  // The proposal is the folder that holds App, with its closing backslash, and not App's own
  // folder.
  EXPECT_EQ(window_.GetText(Control::编辑框路径, Property::kText), parent);
}

TEST_F(InstallerTest, RejectEndsTheProgram) {
  Start(settings_);
  installer_->OnRejectClicked();
  EXPECT_EQ(shell_.calls, std::vector<std::string>{"EndProgram 0"});
}

TEST_F(InstallerTest, AcceptSwitchesToTheInstallPageBelowTheShortenedDisplayBox) {
  Start(settings_);
  window_.calls.clear();
  installer_->OnAcceptClicked();
  // The box keeps its top at 8 and gets the height 216, so the panel moves to 8 + 216 = 224,
  // directly below it. In the recorded moves a "-" marks a side that is left as it was.
  EXPECT_EQ(window_.Rect(Control::编辑框显示内容), (ControlRect{107, 8, 400, 216}));
  EXPECT_EQ(window_.Rect(Control::图片框选择目录), (ControlRect{107, 224, 400, 84}));
  EXPECT_EQ(window_.calls, (std::vector<std::string>{
                               "MoveControl 编辑框显示内容 -,-,-,216",
                               "MoveControl 图片框选择目录 107,224,-,-",
                               "SetProperty 图片框选择目录.5 true",
                               "SetProperty 按钮接受.10 " + AnsiText(install::texts::kInstall),
                               "SetProperty 按钮拒绝.10 " + AnsiText(install::texts::kCancel),
                               "SetProperty 窗口.8 Install",
                               "SetProperty 编辑框显示内容.8 Install notice",
                           }));
  EXPECT_TRUE(window_.GetTruth(Control::编辑框路径, Property::kVisible));
  EXPECT_FALSE(window_.GetTruth(Control::按钮接受, Property::kDisabled));
}

TEST_F(InstallerTest, SecondAcceptStartsTheInstallation) {
  Start(settings_);
  installer_->OnAcceptClicked();
  // The same handler does both steps and goes by the button's caption: the first click changed it
  // to kInstall, so this one starts the installation.
  installer_->OnAcceptClicked();
  EXPECT_TRUE(window_.GetTruth(Control::按钮接受, Property::kDisabled));
  // ASSERT, since the next line reads element 0, which an empty list does not have.
  ASSERT_FALSE(StatusLines().empty());
  EXPECT_EQ(StatusLines()[0], install::texts::kPreparing);
}

TEST_F(InstallerTest, AcceptWithAnyOtherCaptionDoesNothing) {
  Start(settings_);
  window_.SetProperty(Control::按钮接受, Property::kButtonCaption, AnsiText("OK"));
  // Cleared after the caption is set, because that write is recorded like the installer's own.
  window_.calls.clear();
  installer_->OnAcceptClicked();
  EXPECT_TRUE(window_.calls.empty());
  EXPECT_TRUE(shell_.calls.empty());
}

TEST_F(InstallerTest, BrowseCancelKeepsThePathAndAPickReplacesIt) {
  Start(settings_);
  window_.SetProperty(Control::编辑框路径, Property::kText, AnsiText("C:\\Before"));
  installer_->OnBrowseClicked();
  EXPECT_EQ(window_.GetText(Control::编辑框路径, Property::kText), "C:\\Before");
  // Until now browseResult was left as the double starts, which counts as a cancelled dialogue;
  // from here on it is the folder picked.
  shell_.browseResult = "D:\\";
  installer_->OnBrowseClicked();
  EXPECT_EQ(window_.GetText(Control::编辑框路径, Property::kText), "D:\\");
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"BrowseForFolder " + AnsiText(install::texts::kBrowseTitle),
                                                    "BrowseForFolder " + AnsiText(install::texts::kBrowseTitle)}));
}

TEST_F(InstallerTest, CoverClickOpensThePublishersAddressThroughTheHyperlinkOnEveryPage) {
  Start(settings_);
  window_.calls.clear();
  installer_->OnCoverClicked(10, 20, 0);
  installer_->OnAcceptClicked();
  // Position, last argument and page all differ from the first click, and the same address must be
  // opened regardless.
  installer_->OnCoverClicked(65535, 0, 7);
  EXPECT_EQ(ShellCalls("OpenWebAddress"),
            (std::vector<std::string>{"OpenWebAddress " + coverLink_, "OpenWebAddress " + coverLink_}));
  EXPECT_EQ(window_.calls[0], "SetProperty 超级链接框1.11 " + coverLink_);
  EXPECT_EQ(window_.GetText(Control::超级链接框1, Property::kWebAddress), coverLink_);
}

TEST_F(InstallerTest, CoverClickWithoutAnAddressOpensNothing) {
  // Emptied before Start, so that the installer is built with no address to open.
  coverLink_.clear();
  Start(settings_);
  installer_->OnCoverClicked(10, 20, 0);
  EXPECT_TRUE(ShellCalls("OpenWebAddress").empty());
}

TEST_F(InstallerTest, ExtractProgressMovesTheBarWithinItsRange) {
  Start(settings_);
  install::ShowExtractProgress(installer_->state(), 50);
  EXPECT_EQ(window_.BarPosition(), 50);
  // The limit applies to the bar as seen, not to the stored property: 150 is kept in kPosition
  // while BarPosition gives 100. Below the range, -5 gives 0.
  install::ShowExtractProgress(installer_->state(), 150);
  EXPECT_EQ(window_.BarPosition(), 100);
  EXPECT_EQ(window_.GetNumber(Control::进度条1, Property::kPosition), 150);
  install::ShowExtractProgress(installer_->state(), -5);
  EXPECT_EQ(window_.BarPosition(), 0);
}

TEST_F(InstallerTest, ExitRoutineReleasesThePackageValues) {
  Start(settings_);
  // Without this the archive check below would pass even if ReleasePackage did nothing, as an
  // archive that was never loaded is empty too.
  ASSERT_FALSE(installer_->state().settings.archive.empty());
  installer_->ReleasePackage();
  EXPECT_TRUE(installer_->state().settings.archive.empty());
  EXPECT_TRUE(installer_->state().settings.softwareName.empty());
}

}  // namespace
}  // namespace sfx::testing
