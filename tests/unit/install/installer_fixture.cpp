/*
 * Builds a sample package in memory and takes an installer over it as far as a running
 * installation. Start packs the settings with archive_ and hands the block to StartWithBlock,
 * which creates the installer_ that AcceptTwice needs. StatusLines and ShellCalls then read back
 * what the window and shell doubles recorded.
 */
#include "install/installer_fixture.h"

#include "package/package_writer.h"

namespace sfx::testing {

std::string SampleArchive() {
  ZipEntrySpec readme;
  readme.name = "App/readme.txt";
  readme.data = "hello";
  ZipEntrySpec program;
  program.name = "App/App.exe";
  program.data = std::string(100000, 'x');
  return BuildZip({FolderEntry("App/"), readme, program});
}

package::PackageSettings SampleSettings() {
  package::PackageSettings s;
  s.licenceTitle = "Licence";
  s.licenceText = "Licence text";
  s.installTitle = "Install";
  s.installText = "Install notice";
  s.icon = "ICON";
  s.cover = "COVER";
  s.runAfterInstall = "App\\App.exe";
  s.softwareName = "App";
  s.errorPage = "https://example.com/help";
  return s;
}

std::string PackageBlock(const package::PackageSettings& settings, const std::string& archive) {
  return package::WrapBlock(package::BuildPackage(settings, archive));
}

app::Installer& InstallerTest::Start(const package::PackageSettings& settings) {
  return StartWithBlock(PackageBlock(settings, archive_));
}

app::Installer& InstallerTest::StartWithBlock(std::string block) {
  block_ = std::move(block);
  image_ = std::make_unique<package::MemoryImageSource>(block_, 4096);
  // Extraction reads ahead on a thread of its own, as in the installer.
  installer_ = std::make_unique<app::Installer>(
      install::Services{shell_, *files_, registry_, processes_, window_, &host::RealThreads()}, *image_, coverLink_);
  installer_->OnInstallerWindowCreated();
  return *installer_;
}

void InstallerTest::AcceptTwice() {
  installer_->OnAcceptClicked();
  // Written between the clicks: the created handler has put its own proposal in this box, and the
  // second click must install into the scratch folder instead.
  window_.SetProperty(ui::Control::编辑框路径, ui::Property::kText, dir_.ansi());
  installer_->OnAcceptClicked();
}

std::vector<std::string> InstallerTest::StatusLines() {
  const std::string log = window_.GetText(ui::Control::编辑框显示内容, ui::Property::kText);
  std::vector<std::string> lines;
  std::size_t from = 0;
  // Each status line ends in two CRLF pairs, which at + 4 steps over. In "a\r\n\r\nb" the match is
  // at 1 and from becomes 5, so "b" is reported as unterminated.
  for (std::size_t at = log.find("\r\n\r\n"); at != std::string::npos; at = log.find("\r\n\r\n", from)) {
    lines.push_back(log.substr(from, at - from));
    from = at + 4;
  }
  if (from != log.size()) lines.push_back("unterminated: " + log.substr(from));
  return lines;
}

std::vector<std::string> InstallerTest::ShellCalls(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : shell_.calls) {
    // rfind limited to position 0 matches only at the start of the call.
    if (call.rfind(prefix, 0) == 0) found.push_back(call);
  }
  return found;
}

}  // namespace sfx::testing
