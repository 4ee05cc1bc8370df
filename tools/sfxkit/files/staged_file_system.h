#pragma once
// A file system whose new files appear whole or not at all: each is written
// under a temporary name beside its own and put in its place only when the
// caller says it is complete. One that fails, or is cut off by Ctrl+C or a
// termination signal, is removed, so no piece of a file is ever left where
// the file belongs.
#include <optional>
#include <string>

#include "host/forwarding_file_system.h"
#include "temp_file.h"

namespace sfx::packer {

class StagedFileSystem final : public host::ForwardingFileSystem {
 public:
  explicit StagedFileSystem(host::FileSystem& inner) : host::ForwardingFileSystem(inner) {}

  // Creates the file under a temporary name; what it reports names `path`.
  // A file created earlier and never committed is removed first.
  host::OpenedFile Create(const AnsiText& path, std::uint32_t attributes) override;
  // The same, the temporary file created for mapping.
  host::OpenedFile CreateForMapping(const AnsiText& path, std::uint32_t attributes) override;

  // The file last created is complete (it has been closed): put it in its
  // place. Nothing when none waits; else the system's reason why it could
  // not be put there, and it is removed.
  std::optional<std::string> Commit();
  // The file last created is not to be kept: remove it.
  void Discard();
  // The path the file last created is for.
  const AnsiText& stagedPath() const { return target_; }

 private:
  host::OpenedFile CreateStaged(const AnsiText& path, std::uint32_t attributes, bool forMapping);

  AnsiText target_;
  AnsiText temporary_;
  TempFile guard_;  // removes the temporary file unless committed
};

}  // namespace sfx::packer
