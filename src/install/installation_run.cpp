#include "install/installation_run.h"

#include "install/archive_file.h"

#include "host/file_operations.h"
#include "host/name_comparison.h"
#include "install/install_texts.h"
#include "install/status_log.h"
#include "unzip/extract_all.h"
#include "unzip/solid_file_system.h"

namespace sfx::install {
namespace {

using ui::Control;
using ui::Property;

// Three advice lines and the package's error page; false once the program
// has ended.
bool GiveFailureAdvice(InstallerState& state) {
  const AnsiText& errorPage = state.settings.errorPage;
  return AppendStatus(state, AnsiText(texts::kNoRights)) &&
         AppendStatus(state, AnsiText(texts::kTryAsAdministrator) + errorPage) &&
         AppendStatus(state, AnsiText(texts::kClickCancel)) && OpenErrorPage(state, errorPage);
}

// The archive is written; extract it and report. False once the program
// has ended.
bool ExtractWrittenArchive(InstallerState& state, const AnsiText& archivePath) {
  if (!AppendStatus(state, AnsiText(texts::kExtracting))) return false;
  if (!AppendStatus(state, AnsiText(texts::kUnpacking))) return false;
  state.installSucceeded = 0;
  unzip::ExtractExtras extras;
  extras.threads = state.services.threads;
  // Repaints only, never input: the bar moves and the window answers the
  // system, while a click still waits for the next status line.
  extras.tick = [&state] {
    if (!state.Ended()) state.services.window.HandlePendingPaints();
  };
  // A solid package's file reads as the ZIP it decodes to: the same
  // extraction, the same results, the same files left on failure.
  unzip::SolidFileSystem solid(state.services.files, archivePath);
  host::FileSystem& files =
      state.settings.solidArchive.empty() ? state.services.files : static_cast<host::FileSystem&>(solid);
  const std::int32_t result = unzip::ExtractAll(
      files, archivePath, state.installDir,
      [&state](std::int32_t percent) { return ShowExtractProgress(state, percent); }, extras);
  if (state.Ended()) return false;
  state.installSucceeded = result == unzip::kExtractDone ? 1 : 0;
  const bool reported =
      result == unzip::kExtractDone
          ? AppendStatus(state, AnsiText(texts::kUnpacked))
          : AppendStatus(state, AnsiText(texts::kUnpackFailed) + text::FromInt(result)) &&
                GiveFailureAdvice(state);
  if (!reported) return false;
  // The component has closed the archive whatever the result.
  host::RemoveFile(state.services.files, archivePath);
  return true;
}

}  // namespace

AnsiText InstallDirFrom(const AnsiText& path) {
  return text::LastByte(path) == '\\' ? path : path + "\\";
}

AnsiText TempArchivePath(const AnsiText& installDir, const AnsiText& softwareName) {
  return installDir + softwareName + AnsiText(texts::kTempArchiveSuffix);
}

host::FileStatus WriteTempArchive(InstallerState& state, const AnsiText& archivePath) {
  // The solid section is written as it is stored; extraction decodes it.
  const package::ImageRange& archive =
      state.settings.solidArchive.empty() ? state.settings.archive : state.settings.solidArchive;
  return WriteArchiveToFile(state.services.files, archivePath, state.image, archive);
}

bool ShowExtractProgress(InstallerState& state, std::int32_t percent) {
  if (!state.WindowStillThere()) return false;
  state.services.window.SetProperty(Control::进度条1, Property::kPosition, percent);
  return true;
}

void EndListedProcesses(InstallerState& state, const AnsiText& processesToEnd) {
  const std::vector<AnsiText> names = text::Split(processesToEnd, ",");
  const std::vector<host::ProcessRecord> snapshot = state.services.processes.ListProcesses();
  for (const AnsiText& name : names) {
    if (name.empty()) continue;
    for (const host::ProcessRecord& record : snapshot) {
      if (host::ListedNameMatches(record.executableName, name) && record.processId != state.ownProcessId) {
        // The record's own spelling: each call finds its victim by a search
        // of its own.
        state.services.processes.EndProcessByName(record.executableName);
      }
    }
  }
}

void RunInstallation(InstallerState& state, const AnsiText& path) {
  if (!AppendStatus(state, AnsiText(texts::kPreparing))) return;
  EndListedProcesses(state, state.settings.processesToEnd);
  if (!state.Wait(3000)) return;
  state.installDir = InstallDirFrom(path);
  const AnsiText archivePath = TempArchivePath(state.installDir, state.settings.softwareName);
  state.installSucceeded = 0;
  // The folder is not created first: a missing folder fails the write.
  const host::FileStatus written = WriteTempArchive(state, archivePath);
  state.installSucceeded = written ? 1 : 0;
  if (written) {
    ExtractWrittenArchive(state, archivePath);
    return;
  }
  if (!AppendStatus(state, AnsiText(texts::kWriteFailed))) return;
  GiveFailureAdvice(state);
}

}  // namespace sfx::install
