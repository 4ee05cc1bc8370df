#include "install/default_install_folder.h"

#include "host/file_operations.h"
#include "install/registry_reads.h"
#include "install/text_between.h"

namespace sfx::install {
namespace {

constexpr const char* kUninstallKeys = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

}  // namespace

AnsiText DefaultInstallFolder(host::Registry& registry, host::FileSystem& files, const AnsiText& softwareName) {
  // Both probes run: a 64-bit Windows has both folders, and a 32-bit
  // program belongs in the second.
  AnsiText folder;
  if (host::PathExists(files, "C:\\Program Files")) folder = "C:\\Program Files";
  if (host::PathExists(files, "C:\\Program Files (x86)")) folder = "C:\\Program Files (x86)";
  if (folder.empty()) folder = "C:\\";

  const AnsiText key = kUninstallKeys + softwareName + "\\";
  if (!RegistryEntryExists(registry, kLocalMachineRoot, key)) return folder;
  const AnsiText uninstaller = ReadRegistryText(registry, kLocalMachineRoot,
                                                kUninstallKeys + softwareName + "\\UninstallString");
  // The marker in front makes the start always found, so this is the part
  // of the command in front of the first "\Name".
  AnsiText earlier = TextBetween("===" + uninstaller, "===", "\\" + softwareName);
  if (text::LastByte(earlier) != '\\') earlier += '\\';
  if (host::PathExists(files, earlier + softwareName)) folder = earlier;
  return folder;
}

}  // namespace sfx::install
