#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "host/win32/scoped_handles.h"
#include "host/win32/win32_shell.h"
#include "text/win32/wide_text.h"

namespace sfx::host::win32 {

AnsiText GetDesktopFolder() {
  wchar_t path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE)) return {};
  AnsiText folder = text::win32::WideToCp936(path);
  if (folder.empty()) return {};
  // The last byte is looked at as it is: when it is the second byte of a
  // two-byte character that happens to be 0x5C, no backslash is added and
  // the shortcut lands beside the folder, as it always has.
  if (text::LastByte(folder) != '\\') folder += '\\';
  return folder;
}

int CreateShortcut(const AnsiText& linkPath, const AnsiText& targetPath, const AnsiText& description) {
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.ReceiveVoid()))) {
    return 0;
  }
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.ReceiveVoid()))) return 0;
  link->SetPath(text::win32::Cp936ToWide(targetPath).c_str());
  link->SetShowCmd(SW_SHOW);
  link->SetDescription(text::win32::Cp936ToWide(description).c_str());
  return SUCCEEDED(file->Save(text::win32::Cp936ToWide(linkPath).c_str(), TRUE)) ? 1 : 0;
}

}  // namespace sfx::host::win32
