#pragma once
// An Installer over doubles of the window, shell, processes and registry,
// and real files in a scratch folder, with its package built in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/installer.h"
#include "host/doubles/memory_registry.h"
#include "host/doubles/recording_processes.h"
#include "host/doubles/recording_shell.h"
#include "package/package_settings.h"
#include "support/zip_builder.h"
#include "ui/doubles/recording_window.h"
#include "unzip/scratch_folder.h"

namespace sfx::testing {

// The settings a test package starts from, every text set, and its archive:
// a small software "App" of one folder and two files.
package::PackageSettings SampleSettings();
std::string SampleArchive();

// The block as the stub carries it (count, length, package).
std::string PackageBlock(const package::PackageSettings& settings, const std::string& archive);

class InstallerTest : public ::testing::Test {
 protected:
  // Builds the installer over `block` (kept alive here) and runs its
  // created handler; Start packs `settings` with archive_.
  app::Installer& Start(const package::PackageSettings& settings);
  app::Installer& StartWithBlock(std::string block);
  // Licence page → install page → Install.
  void AcceptTwice();
  // The display box's text split at its empty lines.
  std::vector<std::string> StatusLines();
  // The shell calls that begin with `prefix`.
  std::vector<std::string> ShellCalls(const std::string& prefix) const;

  ScratchFolder dir_;
  std::string archive_ = SampleArchive();
  package::PackageSettings settings_ = SampleSettings();
  host::RecordingShell shell_;
  host::RecordingProcesses processes_;
  host::MemoryRegistry registry_;
  ui::RecordingWindow window_;
  host::FileSystem* files_ = &host::RealFileSystem();
  std::string block_;
  AnsiText coverLink_ = "https://example.com/publisher?from=setup";
  // The block as the installer reads its own file: in small windows, so
  // that the archive is written window by window here too.
  std::unique_ptr<package::MemoryImageSource> image_;
  std::unique_ptr<app::Installer> installer_;
};

}  // namespace sfx::testing
