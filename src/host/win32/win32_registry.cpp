// The real registry behind the seam. Keys and values are read with the W
// functions and string data converted to code page 936 explicitly, so a
// Chinese software name and folder come out right whatever the system's
// code page for non-Unicode programs.
#include <windows.h>

#include <cstring>
#include <optional>
#include <vector>

#include "host/registry.h"
#include "host/win32/scoped_handles.h"
#include "text/win32/wide_text.h"

namespace sfx::host {
namespace {

HKEY RootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::kClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::kCurrentConfig: return HKEY_CURRENT_CONFIG;
    case RegistryRoot::kCurrentUser: return HKEY_CURRENT_USER;
    case RegistryRoot::kLocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::kUsers: return HKEY_USERS;
  }
  return nullptr;
}

// The four WOW64 and reflection functions are looked up at every use: a
// system without them (a 32-bit Windows) must still start the installer.
// An address that is not found is never called.
template <typename Function>
Function Bound(const wchar_t* module, const char* name) {
  const HMODULE loaded = GetModuleHandleW(module);
  if (!loaded) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(loaded, name)));
}

// A 64-bit build already sees the 64-bit registry and file system; the
// switch only matters for the 32-bit installer running on a 64-bit Windows.
constexpr bool kRunsAs64Bit = sizeof(void*) == 8;

// File-system redirection switched off for this thread while it lives, and
// restored to its previous state after.
class RedirectionOff {
 public:
  RedirectionOff() {
    using Disable = BOOL(WINAPI*)(PVOID*);
    const auto disable = Bound<Disable>(L"kernel32.dll", "Wow64DisableWow64FsRedirection");
    if (!disable) {
      error_ = ERROR_PROC_NOT_FOUND;
      return;
    }
    if (disable(&previous_)) {
      switched_ = true;
    } else {
      error_ = GetLastError();
    }
  }
  ~RedirectionOff() {
    if (!switched_) return;
    using Revert = BOOL(WINAPI*)(PVOID);
    if (const auto revert = Bound<Revert>(L"kernel32.dll", "Wow64RevertWow64FsRedirection")) revert(previous_);
  }
  RedirectionOff(const RedirectionOff&) = delete;
  RedirectionOff& operator=(const RedirectionOff&) = delete;

  // Windows refuses the switch to a 64-bit process, which has no
  // redirection to switch off: there the read goes ahead without it.
  bool Usable() const { return switched_ || kRunsAs64Bit; }
  DWORD error() const { return error_; }

 private:
  PVOID previous_ = nullptr;
  bool switched_ = false;
  DWORD error_ = 0;
};

// Registry reflection switched off for one open key while it lives.
class ReflectionOff {
 public:
  explicit ReflectionOff(HKEY key) : key_(key) {
    using Switch = LONG(WINAPI*)(HKEY);
    if (const auto off = Bound<Switch>(L"advapi32.dll", "RegDisableReflectionKey")) off(key_);
  }
  ~ReflectionOff() {
    using Switch = LONG(WINAPI*)(HKEY);
    if (const auto on = Bound<Switch>(L"advapi32.dll", "RegEnableReflectionKey")) on(key_);
  }
  ReflectionOff(const ReflectionOff&) = delete;
  ReflectionOff& operator=(const ReflectionOff&) = delete;

 private:
  HKEY key_;
};

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

class Win32Registry final : public Registry {
 public:
  RegistryStatus EntryExists(RegistryRoot root, const RegistryPath& path) override {
    return WithPath(TestEntry(root, path), path);
  }

  RegistryValue ReadValue(RegistryRoot root, const RegistryPath& path) override {
    RegistryValue value = Read(root, path);
    value.status = WithPath(std::move(value.status), path);
    return value;
  }

 private:
  RegistryStatus TestEntry(RegistryRoot root, const RegistryPath& path) {
    const HKEY rootKey = RootKey(root);
    if (!rootKey) return RegistryFailure(RegistryStep::kInvalidRoot, ERROR_INVALID_HANDLE);
    const bool native64 = IsNative64Bit();
    std::optional<RedirectionOff> redirection;
    if (native64) {
      redirection.emplace();
      if (!redirection->Usable()) return RegistryFailure(RegistryStep::kRedirectionSwitch, redirection->error());
    }
    win32::RegistryKey key;
    const LONG opened = RegOpenKeyExW(rootKey, text::win32::Cp936ToWide(path.keyPath).c_str(), 0,
                                      RegistryAccess(RegistryUse::kExistence, native64), key.Receive());
    if (opened != ERROR_SUCCESS) return RegistryFailure(RegistryStep::kOpenKey, static_cast<std::uint32_t>(opened));
    if (path.valueName.empty()) return {};
    std::optional<ReflectionOff> reflection;
    if (native64) reflection.emplace(key.Get());
    DWORD size = 0;
    const LONG queried =
        RegQueryValueExW(key.Get(), text::win32::Cp936ToWide(path.valueName).c_str(), nullptr, nullptr, nullptr, &size);
    if (queried != ERROR_SUCCESS) return RegistryFailure(RegistryStep::kQueryValue, static_cast<std::uint32_t>(queried));
    if (size == 0) return RegistryFailure(RegistryStep::kEmptyValue, 0);
    return {};
  }

  RegistryValue Read(RegistryRoot root, const RegistryPath& path) {
    RegistryValue result;
    const HKEY rootKey = RootKey(root);
    if (!rootKey) {
      result.status = RegistryFailure(RegistryStep::kInvalidRoot, ERROR_INVALID_HANDLE);
      return result;
    }
    const bool native64 = IsNative64Bit();
    std::optional<RedirectionOff> redirection;
    if (native64) {
      redirection.emplace();
      if (!redirection->Usable()) {
        result.status = RegistryFailure(RegistryStep::kRedirectionSwitch, redirection->error());
        return result;
      }
    }
    win32::RegistryKey key;
    const LONG opened = RegOpenKeyExW(rootKey, text::win32::Cp936ToWide(path.keyPath).c_str(), 0,
                                      RegistryAccess(RegistryUse::kValueRead, native64), key.Receive());
    if (opened != ERROR_SUCCESS) {
      result.status = RegistryFailure(RegistryStep::kOpenKey, static_cast<std::uint32_t>(opened));
      return result;
    }
    std::optional<ReflectionOff> reflection;
    if (native64) reflection.emplace(key.Get());
    const std::wstring name = text::win32::Cp936ToWide(path.valueName);
    DWORD size = 0;
    LONG queried = RegQueryValueExW(key.Get(), name.c_str(), nullptr, nullptr, nullptr, &size);
    if (queried != ERROR_SUCCESS) {
      result.status = RegistryFailure(RegistryStep::kQueryValue, static_cast<std::uint32_t>(queried));
      return result;
    }
    if (size == 0) {
      result.status = RegistryFailure(RegistryStep::kEmptyValue, 0);
      return result;
    }
    // The value may grow between the two queries; then it is read again
    // at its new size rather than cut.
    std::vector<BYTE> data;
    DWORD type = REG_NONE;
    do {
      data.assign(size, 0);
      queried = RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, data.data(), &size);
    } while (queried == ERROR_MORE_DATA);
    if (queried != ERROR_SUCCESS) {
      result.status = RegistryFailure(RegistryStep::kQueryValue, static_cast<std::uint32_t>(queried));
      return result;
    }
    data.resize(size);
    if (IsStringType(type)) {
      std::wstring wide(data.size() / sizeof(wchar_t), L'\0');
      std::memcpy(wide.data(), data.data(), wide.size() * sizeof(wchar_t));
      result.data = text::win32::WideToCp936(wide);
    } else {
      result.data.assign(reinterpret_cast<const char*>(data.data()), data.size());
    }
    if (result.data.empty()) result.status = RegistryFailure(RegistryStep::kEmptyValue, 0);
    return result;
  }


 public:
  bool IsNative64Bit() override {
    // The record is read as its first four bytes, the architecture word and
    // the reserved word after it, from a zeroed buffer larger than the
    // record.
    alignas(8) unsigned char buffer[64] = {};
    static_assert(sizeof buffer >= sizeof(SYSTEM_INFO));
    GetNativeSystemInfo(reinterpret_cast<SYSTEM_INFO*>(buffer));
    std::int32_t architecture = 0;
    std::memcpy(&architecture, buffer, sizeof architecture);
    return architecture == PROCESSOR_ARCHITECTURE_IA64 || architecture == PROCESSOR_ARCHITECTURE_AMD64;
  }
};

}  // namespace

Registry& RealRegistry() {
  static Win32Registry registry;
  return registry;
}

}  // namespace sfx::host
