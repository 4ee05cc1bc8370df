/*
 * Answers registry questions from a single map whose string keys combine view, root and folded
 * path. Setup calls name the view they fill, while reads take it from ReadView, so an entry put
 * only in the other view is not found. Each public read logs itself, runs a const helper that
 * stops at the first failing check, and passes the resulting status through WithPath.
 */
#include "host/doubles/memory_registry.h"

#include <cstdio>

#include "host/name_comparison.h"
#include "text/ansi_text.h"

namespace sfx::host {
namespace {

// Levels are split by characters, so a two-byte character whose second
// byte is 0x5C stays one level. The system opens "a\b\" as "a\b", and
// passes over empty levels inside or at the end ("a\\b" is "a\b"), but a
// leading backslash names no key. Names match as the system matches them.
bool Normalise(const AnsiText& keyPath, std::u16string* out) {
  const std::vector<AnsiText> levels = text::Split(keyPath, "\\");
  out->clear();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i].empty()) {
      if (i == 0) return false;
      continue;
    }
    // Placed before a level rather than after it, so skipped empty levels leave no doubled or
    // trailing separator.
    if (!out->empty()) out->push_back(u'\\');
    out->append(FoldedName(levels[i]));
  }
  return true;
}

// View and root take one unit each, so slots of different views or roots cannot collide: view 1,
// root 4 and path "A\B" give "14|A\B".
std::u16string Slot(MemoryRegistry::View view, RegistryRoot root, const std::u16string& path) {
  std::u16string slot;
  slot.push_back(static_cast<char16_t>(u'0' + static_cast<int>(view)));
  slot.push_back(static_cast<char16_t>(u'0' + static_cast<int>(root)));
  slot.push_back(u'|');
  return slot + path;
}

const char* RootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::kClassesRoot: return "HKCR";
    case RegistryRoot::kCurrentConfig: return "HKCC";
    case RegistryRoot::kCurrentUser: return "HKCU";
    case RegistryRoot::kLocalMachine: return "HKLM";
    case RegistryRoot::kUsers: return "HKU";
  }
  // Record names the root before ValidRoot has judged it, so a value outside the enum must still
  // yield text.
  return "?";
}

bool ValidRoot(RegistryRoot root) {
  const int code = static_cast<int>(root);
  return code >= 1 && code <= 5;
}

}  // namespace

void MemoryRegistry::AddKey(RegistryRoot root, const AnsiText& keyPath, View view) {
  std::u16string path;
  if (!Normalise(keyPath, &path)) return;
  // "A\B\C" makes slots for "A" and "A\B" here and for the whole path below; operator[] leaves a
  // key that exists, and its values, untouched.
  for (std::size_t at = path.find(u'\\'); at != std::u16string::npos; at = path.find(u'\\', at + 1)) {
    keys_[Slot(view, root, path.substr(0, at))];
  }
  keys_[Slot(view, root, path)];
}

void MemoryRegistry::SetValue(RegistryRoot root, const AnsiText& keyPath, const AnsiText& name,
                              const ByteBuffer& data, View view) {
  // The key is made first, so a value needs no earlier AddKey; a path that Normalise refuses
  // stores nothing.
  AddKey(root, keyPath, view);
  std::u16string path;
  if (Normalise(keyPath, &path)) keys_[Slot(view, root, path)].values[FoldedName(name)] = data;
}

const MemoryRegistry::Key* MemoryRegistry::Find(RegistryRoot root, const AnsiText& keyPath) const {
  std::u16string path;
  if (!Normalise(keyPath, &path)) return nullptr;
  const auto it = keys_.find(Slot(ReadView(), root, path));
  if (it != keys_.end()) return &it->second;
  // An empty key path opens the root itself, which is always there.
  static const Key kEmptyRoot;
  return path.empty() ? &kEmptyRoot : nullptr;
}

std::string MemoryRegistry::Record(const char* what, RegistryRoot root, const RegistryPath& path,
                                   RegistryUse use) const {
  char access[16];
  std::snprintf(access, sizeof access, "0x%X", static_cast<unsigned>(RegistryAccess(use, native64Bit)));
  return std::string(what) + " " + RootName(root) + "\\" + path.keyPath + "|" + path.valueName + " " + access;
}

RegistryStatus MemoryRegistry::EntryExists(RegistryRoot root, const RegistryPath& path) {
  calls.push_back(Record("EntryExists", root, path, RegistryUse::kExistence));
  return WithPath(TestEntry(root, path), path);
}

RegistryValue MemoryRegistry::ReadValue(RegistryRoot root, const RegistryPath& path) {
  calls.push_back(Record("ReadValue", root, path, RegistryUse::kValueRead));
  RegistryValue value = Read(root, path);
  value.status = WithPath(std::move(value.status), path);
  return value;
}

RegistryStatus MemoryRegistry::TestEntry(RegistryRoot root, const RegistryPath& path) const {
  if (!ValidRoot(root)) return RegistryFailure(RegistryStep::kInvalidRoot, 6);
  // Reported before the key is looked up, and only when native64Bit is set; otherwise
  // redirectionSwitchFails has no effect.
  if (native64Bit && redirectionSwitchFails) return RegistryFailure(RegistryStep::kRedirectionSwitch, 1);
  const Key* key = Find(root, path.keyPath);
  if (!key) return RegistryFailure(RegistryStep::kOpenKey, 2);
  // Without a value name only the key is asked about; Read instead looks up the value stored under
  // the empty name.
  if (path.valueName.empty()) return {};
  const auto value = key->values.find(FoldedName(path.valueName));
  if (value == key->values.end()) return RegistryFailure(RegistryStep::kQueryValue, 2);
  if (value->second.empty()) return RegistryFailure(RegistryStep::kEmptyValue, 0);
  return {};
}

RegistryValue MemoryRegistry::Read(RegistryRoot root, const RegistryPath& path) const {
  if (!ValidRoot(root)) return {{}, RegistryFailure(RegistryStep::kInvalidRoot, 6)};
  if (native64Bit && redirectionSwitchFails) return {{}, RegistryFailure(RegistryStep::kRedirectionSwitch, 1)};
  const Key* key = Find(root, path.keyPath);
  if (!key) return {{}, RegistryFailure(RegistryStep::kOpenKey, 2)};
  const auto value = key->values.find(FoldedName(path.valueName));
  if (value == key->values.end()) return {{}, RegistryFailure(RegistryStep::kQueryValue, 2)};
  // A value of no bytes counts as a failure, though with error 0 and a step of its own, so it can
  // be told from a missing one.
  if (value->second.empty()) return {{}, RegistryFailure(RegistryStep::kEmptyValue, 0)};
  return {value->second, {}};
}

}  // namespace sfx::host
