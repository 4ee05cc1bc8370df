#pragma once
// The installation run: end the listed processes, write the archive into
// the target folder, extract it there while the progress bar moves, remove
// it, and tell every step in the status log.
#include "host/file_status.h"
#include "install/installer_state.h"

namespace sfx::install {

// Leaves state.installDir and state.installSucceeded (1 or 0). Returns
// early, doing nothing more, once the program has ended.
void RunInstallation(InstallerState& state, const AnsiText& path);

// Every record of one process snapshot whose executable name equals a
// listed name (case-sensitive, empty names match nothing), the installer's
// own process excepted, is ended by its name.
void EndListedProcesses(InstallerState& state, const AnsiText& processesToEnd);

// The path with one backslash appended unless its last byte is one.
AnsiText InstallDirFrom(const AnsiText& path);
// Where the archive is written: inside the target folder itself.
AnsiText TempArchivePath(const AnsiText& installDir, const AnsiText& softwareName);

// Writes the package's archive to `archivePath`. The one place that knows
// where the archive bytes come from.
host::FileStatus WriteTempArchive(InstallerState& state, const AnsiText& archivePath);

// Moves the progress bar to a reported percentage; false when the window
// was gone (the program has ended then).
bool ShowExtractProgress(InstallerState& state, std::int32_t percent);

}  // namespace sfx::install
