#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <utility>

#include "host/browser_command.h"
#include "host/win32/process_launch.h"
#include "host/win32/scoped_handles.h"
#include "host/win32/win32_shell.h"
#include "text/win32/wide_text.h"

namespace sfx::host::win32 {
namespace {

// The default value of a key under HKEY_CLASSES_ROOT, at most 260
// characters as the system's own file associations are.
std::optional<std::wstring> ClassesDefaultValue(const std::wstring& keyName) {
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_QUERY_VALUE, key.Receive()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  wchar_t value[261] = {};
  DWORD type = 0;
  DWORD size = sizeof value - sizeof value[0];
  if (RegQueryValueExW(key.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::wstring();
  }
  value[size / sizeof value[0]] = L'\0';
  if (type == REG_SZ) return std::wstring(value);
  wchar_t expanded[1024] = {};
  const DWORD n = ExpandEnvironmentStringsW(value, expanded, 1024);
  return std::wstring(n > 0 && n <= 1024 ? expanded : value);
}

}  // namespace

int OpenWebAddress(const AnsiText& address) {
  if (address.empty()) return 0;
  const std::wstring wide = text::Cp936ToWide(address);
  const auto shown = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOW));
  if (shown > 32) return 1;
  return OpenWithRegisteredBrowser(address);
}

int OpenWithRegisteredBrowser(const AnsiText& address) {
  if (address.empty()) return 0;
  const std::optional<std::wstring> className = ClassesDefaultValue(L".htm");
  if (!className) return 0;
  const std::optional<std::wstring> command = ClassesDefaultValue(*className + L"\\shell\\open\\command");
  if (!command) return 0;
  // The registered command is cut at its placeholder, quoted or not, and
  // takes the address as one quoted argument. It is built without a
  // fixed-size buffer, so a long address is passed whole, never cut short.
  std::wstring line = *command;
  std::size_t cut = line.find(L"\"%1\"");
  if (cut == std::wstring::npos) cut = line.find(L"%1");
  if (cut != std::wstring::npos) line.resize(cut);
  line += L' ';
  line += text::Cp936ToWide(QuotedAddressArgument(address));
  return LaunchProcess(std::move(line), SW_SHOW) ? 1 : 0;
}

}  // namespace sfx::host::win32
