#pragma once
// A registry for tests of the installer's logic: keys and values held in
// memory, in two views as a 64-bit Windows has them (the native one and the
// one offered to 32-bit programs). Keys and value names match ignoring
// letter case as the system's do. Every call is recorded
// with the access it would ask for.
#include <map>
#include <string>
#include <vector>

#include "host/registry.h"

namespace sfx::host {

class MemoryRegistry : public Registry {
 public:
  enum class View { kNative, kFor32BitPrograms };

  // An ARM64 machine reports itself as neither: false there too.
  bool native64Bit = true;
  // As if the redirection switch were refused (a 32-bit Windows on which
  // the functions are missing, or a failed call).
  bool redirectionSwitchFails = false;
  // "EntryExists HKLM\key|value 0x20119", "ReadValue ...".
  std::vector<std::string> calls;

  // Creates the key (and the levels above it) in `view`.
  void AddKey(RegistryRoot root, const AnsiText& keyPath, View view = View::kNative);
  // Sets a value; its data are the raw bytes (a string with its zero).
  void SetValue(RegistryRoot root, const AnsiText& keyPath, const AnsiText& name, const ByteBuffer& data,
                View view = View::kNative);

  RegistryStatus EntryExists(RegistryRoot root, const RegistryPath& path) override;
  RegistryValue ReadValue(RegistryRoot root, const RegistryPath& path) override;
  bool IsNative64Bit() override { return native64Bit; }

 private:
  struct Key {
    std::map<std::u16string, ByteBuffer> values;  // folded names
  };
  // The view a call sees: the native one on an AMD64 or IA64 system (the
  // installer asks for it there); elsewhere the view 32-bit programs get,
  // which on a 32-bit Windows is the only one.
  View ReadView() const { return native64Bit ? View::kNative : View::kFor32BitPrograms; }
  const Key* Find(RegistryRoot root, const AnsiText& keyPath) const;
  RegistryStatus TestEntry(RegistryRoot root, const RegistryPath& path) const;
  RegistryValue Read(RegistryRoot root, const RegistryPath& path) const;
  std::string Record(const char* what, RegistryRoot root, const RegistryPath& path, RegistryUse use) const;

  std::map<std::u16string, Key> keys_;  // view, root, "|", folded path
};

}  // namespace sfx::host
