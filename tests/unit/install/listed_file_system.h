#pragma once
// A file system in which exactly the listed paths exist, for tests that
// only ask whether something is there; every other operation fails.
#include <set>
#include <string>

#include "host/file_system.h"

namespace sfx::testing {

class ListedFileSystem : public host::FileSystem {
 public:
  std::set<AnsiText> present;

  // As the file search: a path ending in a backslash finds nothing.
  bool Exists(const AnsiText& p) override { return !p.empty() && p.back() != '\\' && present.count(p) != 0; }
  bool Accessible(const AnsiText& p) override { return present.count(p) != 0; }
  host::FileStatus CreateFolder(const AnsiText& p) override { return Refused(host::FileStep::kCreateFolder, p); }
  host::FileStatus SetAttributes(const AnsiText& p, std::uint32_t) override {
    return Refused(host::FileStep::kSetAttributes, p);
  }
  host::OpenedFile OpenRead(const AnsiText& p) override { return {nullptr, Refused(host::FileStep::kOpen, p)}; }
  host::OpenedFile Create(const AnsiText& p, std::uint32_t) override {
    return {nullptr, Refused(host::FileStep::kCreate, p)};
  }
  host::FileStatus RemoveFile(const AnsiText& p) override { return Refused(host::FileStep::kRemove, p); }
  AnsiText CurrentFolder() override { return "C:\\Setup"; }

 private:
  static host::FileStatus Refused(host::FileStep step, const AnsiText& p) {
    return host::FileStatus::Failed(step, 5, p);
  }
};

}  // namespace sfx::testing
