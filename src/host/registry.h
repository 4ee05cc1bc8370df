#pragma once
// The registry seam: whether a key or value is there, and a value's bytes,
// read the way the installer looks for an earlier installation: on a 64-bit
// Windows in the 64-bit view, with file-system redirection off around the
// access and reflection off around the value query. Every call says why it
// failed, and the installer's plain answers are derived from that.
#include <cstdint>

#include "host/status.h"
#include "text/ansi_text.h"

namespace sfx::host {

enum class RegistryRoot : int {
  kClassesRoot = 1,
  kCurrentConfig = 2,
  kCurrentUser = 3,
  kLocalMachine = 4,
  kUsers = 5,
};

// A key path relative to its root, and a value name (empty: the key alone,
// or its default value when a value is read).
struct RegistryPath {
  AnsiText keyPath;
  AnsiText valueName;
};

// What a registry call is for; it decides the access asked for.
enum class RegistryUse { kExistence, kValueRead };

// The access rights asked for when opening the key (RegOpenKeyEx's
// samDesired): KEY_READ on a 32-bit system; KEY_READ | KEY_WOW64_64KEY to
// test existence and KEY_QUERY_VALUE | KEY_WOW64_64KEY to read a value on a
// 64-bit one.
inline constexpr std::uint32_t kKeyRead = 0x20019;
inline constexpr std::uint32_t kKeyReadIn64BitView = 0x20119;
inline constexpr std::uint32_t kKeyQueryValueIn64BitView = 0x101;
std::uint32_t RegistryAccess(RegistryUse use, bool native64Bit);

enum class RegistryStep : std::uint8_t {
  kNone,                // nothing failed
  kRedirectionSwitch,   // file-system redirection could not be switched off
  kOpenKey,
  kQueryValue,          // the value is missing or cannot be read
  kEmptyValue,          // the value is there but holds no data
  kInvalidRoot,
};

// Its path is the key path, and "|" and the value name when a value was
// asked for; set on failure.
using RegistryStatus = Status<RegistryStep>;

inline RegistryStatus RegistryFailure(RegistryStep step, std::uint32_t osError) { return {step, osError, {}}; }

// Names the key and value of a failed call in its status.
inline RegistryStatus WithPath(RegistryStatus status, const RegistryPath& path) {
  if (!status) status.path = path.valueName.empty() ? path.keyPath : path.keyPath + "|" + path.valueName;
  return status;
}

struct RegistryValue {
  // The value's raw data; string values as code page 936 bytes with their
  // terminating zero, as the ANSI registry functions give them on a system
  // whose code page is 936.
  ByteBuffer data;
  RegistryStatus status;
};

class Registry {
 public:
  virtual ~Registry() = default;
  // The key alone (empty value name): whether it opens. A value: whether it
  // exists with more than zero bytes of data.
  virtual RegistryStatus EntryExists(RegistryRoot root, const RegistryPath& path) = 0;
  // The named value's data (the key's default value for an empty name).
  virtual RegistryValue ReadValue(RegistryRoot root, const RegistryPath& path) = 0;
  // Whether the machine's native processor is IA64 or AMD64 (ARM64 is not).
  virtual bool IsNative64Bit() = 0;
};

// The system's registry (Windows only).
Registry& RealRegistry();

}  // namespace sfx::host
