#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <utility>

#include "host/browser_command.h"
#include "host/registry.h"
#include "host/win32/process_launch.h"
#include "host/win32/scoped_handles.h"
#include "host/win32/win32_shell.h"
#include "text/win32/wide_text.h"

namespace sfx::host::win32 {
namespace {

// The default value of a key under HKEY_CLASSES_ROOT as text; nullopt
// when the key cannot be opened. Environment references in it are
// expanded, as the shell expands them in a registered command.
std::optional<std::wstring> ClassesDefaultValue(const AnsiText& keyName) {
  const RegistryValue value = RealRegistry().ReadValue(RegistryRoot::kClassesRoot, {keyName, {}});
  if (value.status.failed == RegistryStep::kOpenKey || value.status.failed == RegistryStep::kRedirectionSwitch) {
    return std::nullopt;
  }
  const std::wstring text = text::win32::Cp936ToWide(text::FromBuffer(value.data));
  if (text.find(L'%') == std::wstring::npos) return text;
  wchar_t expanded[1024] = {};
  const DWORD n = ExpandEnvironmentStringsW(text.c_str(), expanded, 1024);
  return n > 0 && n <= 1024 ? std::wstring(expanded) : text;
}

}  // namespace

int OpenWebAddress(const AnsiText& address) {
  if (address.empty()) return 0;
  const std::wstring wide = text::win32::Cp936ToWide(address);
  const auto shown = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOW));
  if (shown > 32) return 1;
  return OpenWithRegisteredBrowser(address);
}

int OpenWithRegisteredBrowser(const AnsiText& address) {
  if (address.empty()) return 0;
  const std::optional<std::wstring> className = ClassesDefaultValue(".htm");
  if (!className) return 0;
  const std::optional<std::wstring> command =
      ClassesDefaultValue(text::win32::WideToCp936(*className) + "\\shell\\open\\command");
  if (!command) return 0;
  // The registered command is cut at its placeholder, quoted or not, and
  // takes the address as one quoted argument. It is built without a
  // fixed-size buffer, so a long address is passed whole, never cut short.
  std::wstring line = *command;
  std::size_t cut = line.find(L"\"%1\"");
  if (cut == std::wstring::npos) cut = line.find(L"%1");
  if (cut != std::wstring::npos) line.resize(cut);
  line += L' ';
  line += text::win32::Cp936ToWide(QuotedAddressArgument(address));
  return LaunchProcess(std::move(line), SW_SHOW) ? 1 : 0;
}

}  // namespace sfx::host::win32
