#pragma once
// The package block written with its archive zipped straight into it: no
// archive file of its own that is then copied, and the integrity text
// hashed from the archive's bytes while they are still in memory, entry by
// entry, so that building from a folder passes over its data once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "folder_zip.h"
#include "package/image_source.h"
#include "package/package_writer.h"

namespace sfx::packer {

class PackageOutput final : public ArchiveOutput {
 public:
  // Every file of `files` gets the same block, from where it ends now (an
  // installer after its stub, a bare block from its start).
  PackageOutput(const package::PackageSettings& fields, std::vector<AtomicFile*> files);

  // The block's head; its length is put in by Finish().
  bool Begin();
  bool WriteAt(std::uint64_t offset, ByteView bytes) override;
  bool Settled(std::uint64_t end) override;
  // Everything after the archive and the package's length: the integrity
  // text, or nullopt when a file could not be written or read back.
  std::optional<AnsiText> Finish();

  std::uint64_t archiveSize() const { return settled_; }
  // The archive's first bytes (up to 32), as they stand once settled.
  ByteView archiveStart() const { return archiveStart_; }
  // Where the archive lies in the file `files[index]`.
  package::ImageRange archiveRange(std::size_t index) const;
  // Why the last write failed, with the path.
  std::string error() const;

 private:
  struct Target {
    AtomicFile* file;
    std::uint64_t base;  // the block's first byte in the file
  };
  bool Append(ByteView bytes);
  bool Spill();
  bool HashSpilled();
  void KeepStart(ByteView settled);

  const package::PackageSettings& fields_;
  package::PackageBlockWriter writer_;
  std::vector<Target> targets_;
  // Archive bytes before settled_ are hashed and in the files. After it,
  // they are held in `held_` until settled, unless an entry grew too large
  // to hold (a large file streamed through one deflate stream): then they
  // go to the files as they come, up to written_, and are hashed from the
  // first file once settled, while the system still has them in its cache.
  std::uint64_t settled_ = 0;
  ByteBuffer held_;
  bool spilled_ = false;
  std::uint64_t written_ = 0;
  ByteBuffer archiveStart_;
  std::string error_;
};

}  // namespace sfx::packer
