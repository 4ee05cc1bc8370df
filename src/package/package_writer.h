#pragma once
// Writing packages: the packer's side of the format, kept beside the reader
// so that the two cannot drift apart. The archive is streamed window by
// window and hashed as it is written, so a package of any size is written in
// one pass with flat memory.
#include <cstdint>
#include <optional>

#include "package/image_source.h"
#include "package/md5.h"
#include "package/package_fields.h"
#include "package/package_settings.h"

namespace sfx::package {

// Where written bytes go, in order.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool Write(ByteView bytes) = 0;
};

class BufferSink final : public ByteSink {
 public:
  bool Write(ByteView bytes) override {
    bytes_.append(bytes);
    return true;
  }
  ByteBuffer& bytes() { return bytes_; }

 private:
  ByteBuffer bytes_;
};

// The block stores the package length in 32 bits.
inline constexpr std::uint64_t kMaxPackageSize = 0xFFFFFFFFu;

// The size of the package WritePackageBlock writes for these fields and an
// archive of `archiveSize` bytes (the block adds its 8-byte header).
// With `solid`, the archive's bytes are a solid section and go between the
// solid archive's tags instead (everywhere below).
std::uint64_t PackageSize(const PackageSettings& fields, std::uint64_t archiveSize, bool solid = false);

// Where the archive's bytes lie inside the package, from its first byte.
std::uint64_t ArchiveOffsetInPackage(bool solid = false);

// Where the block's 32-bit package length lies, from the block's first byte.
inline constexpr std::uint64_t kBlockLengthOffset = 4;

// The block in three pieces, for a writer that produces the archive in
// place (the packer zips straight into the installer): Head(), then every
// byte of the archive, in order, through Archive(), which hashes it, then
// Tail(). A writer that learns the archive's size only at the end writes
// Head() with any size and then puts BlockLength() at kBlockLengthOffset.
class PackageBlockWriter {
 public:
  explicit PackageBlockWriter(const PackageSettings& fields, bool solid = false)
      : fields_(fields), form_(kArchiveForms[solid ? 1 : 0]) {}
  // The block's header and the install data up to the archive's first byte.
  ByteBuffer Head(std::uint64_t archiveSize);
  void Archive(ByteView bytes);
  // The install data after the archive and the integrity section; the
  // integrity text goes to `integrity`.
  ByteBuffer Tail(AnsiText* integrity);

 private:
  const PackageSettings& fields_;
  const ArchiveForm& form_;
  Md5 digest_;
};

// The block's length field for a package of `packageSize` bytes.
ByteBuffer BlockLength(std::uint64_t packageSize);

// Writes the block (count 1, length, package) to `out`: the install data
// with every section in the stored order, `fields.archive` ignored and the
// whole of `archive` in its place, then the integrity section. Gives the
// integrity text; nullopt when the package would not fit the block's
// length, the archive could not be read, or `out` failed.
std::optional<AnsiText> WritePackageBlock(const PackageSettings& fields, ImageSource& archive, ByteSink& out,
                                          bool solid = false);

// The same, in memory, for small packages and tests.
ByteBuffer BuildInstallData(const PackageSettings& fields, ByteView archive);
ByteBuffer BuildPackage(const PackageSettings& fields, ByteView archive);

// The block appended to the stub: count 1, length, the package.
ByteBuffer WrapBlock(ByteView package);

}  // namespace sfx::package
