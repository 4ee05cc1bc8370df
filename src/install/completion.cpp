/*
 * Finishes an installation: shortcut, final status line, hidden window, installed program started,
 * installer ended. A false result from a status line, the window check or the wait stops the
 * sequence there, while the results of making the shortcut and starting the program are not looked
 * at.
 */
#include "install/completion.h"

#include "install/install_texts.h"
#include "install/status_log.h"

namespace sfx::install {

ShortcutFields ShortcutFieldsFrom(const AnsiText& shortcutSpec, const AnsiText& softwareName) {
  const std::vector<AnsiText> fields = text::Split(shortcutSpec, "|");
  // A field missing from the end reads as empty and so gets its default: with software name "Foo",
  // "bin\Foo.exe|Bar" keeps target and name, and the description becomes "Foo" plus the suffix.
  auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : AnsiText(); };
  ShortcutFields out{field(0), field(1), field(2)};
  if (out.target.empty()) out.target = softwareName + "\\" + softwareName + ".exe";
  if (out.name.empty()) out.name = softwareName;
  if (out.description.empty()) out.description = softwareName + AnsiText(texts::kShortcutDescriptionSuffix);
  return out;
}

void CompleteInstallation(InstallerState& state) {
  if (!AppendStatus(state, AnsiText(texts::kCreatingShortcut))) return;
  const ShortcutFields fields = ShortcutFieldsFrom(state.settings.shortcutSpec, state.settings.softwareName);
  const AnsiText desktop = state.services.shell.GetDesktopFolder();
  // Without a desktop folder the link would land in the current folder,
  // beside the installer, where nobody looks for it: none is made then.
  if (!desktop.empty()) {
    // Paths are joined without a separator, so both folders must already end in a backslash;
    // InstallDirFrom sees to that for installDir.
    state.services.shell.CreateShortcut(desktop + fields.name + ".lnk", state.installDir + fields.target,
                                        fields.description);
  }
  if (!AppendStatus(state, AnsiText(texts::kInstalled))) return;
  if (!state.WindowStillThere()) return;
  state.services.window.SetProperty(ui::Control::窗口, ui::Property::kVisible, false);
  state.services.shell.StartProgram(state.installDir + state.settings.runAfterInstall);
  if (!state.Wait(1000)) return;
  state.EndProgram(0);
}

}  // namespace sfx::install
