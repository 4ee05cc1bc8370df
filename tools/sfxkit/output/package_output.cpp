/*
 * Writes one package block into several files at once while its archive is still being produced.
 * Begin writes the head, WriteAt and Settled then alternate as archive entries grow and become
 * final, and Finish appends the tail and patches the length. Offsets given to WriteAt and Settled
 * count from the archive's start, and each target adds its own base. Bytes reach the hash in
 * archive order, once settled.
 */
#include "package_output.h"

#include <algorithm>

#include "image_file.h"
#include "package/image_reader.h"

namespace sfx::packer {
namespace {

// An entry's bytes are held until it is complete, up to this much; files
// deflated whole (up to 32 MiB) stay within it.
constexpr std::size_t kHoldBytes = 32u << 20;
constexpr std::size_t kStartBytes = 32;

}  // namespace

PackageOutput::PackageOutput(const package::PackageSettings& fields, std::vector<AtomicFile*> files)
    : fields_(fields), writer_(fields) {
  // The base is the file's size at this moment, so whatever precedes the block must be written
  // before construction.
  for (AtomicFile* f : files) targets_.push_back({f, f->size()});
}

bool PackageOutput::Begin() {
  // The zero stands in for a length that is unknown until the archive ends.
  const ByteBuffer head = writer_.Head(0);
  for (const Target& t : targets_)
    if (!t.file->Write(head)) return false;
  return true;
}

package::ImageRange PackageOutput::archiveRange(std::size_t index) const {
  return {targets_[index].base + 8 + package::ArchiveOffsetInPackage(), settled_};
}

std::string PackageOutput::error() const {
  if (!error_.empty()) return error_;
  for (const Target& t : targets_)
    if (!t.file->error().empty()) return t.file->error();
  return {};
}

bool PackageOutput::Append(ByteView bytes) {
  for (const Target& t : targets_)
    if (!t.file->Write(bytes)) return false;
  return true;
}

void PackageOutput::KeepStart(ByteView settled) {
  if (archiveStart_.size() < kStartBytes)
    archiveStart_.append(settled.substr(0, kStartBytes - archiveStart_.size()));
}

bool PackageOutput::Spill() {
  if (!Append(held_)) return false;
  written_ = settled_ + held_.size();
  // Swapping with a temporary frees the large buffer, which later writes no longer use until the
  // entry settles.
  ByteBuffer().swap(held_);
  spilled_ = true;
  return true;
}

bool PackageOutput::WriteAt(std::uint64_t offset, ByteView bytes) {
  if (offset < settled_) {
    error_ = "the archive went back to bytes already packed";
    return false;
  }
  if (!spilled_) {
    const auto at = static_cast<std::size_t>(offset - settled_);
    if (at > held_.size()) {
      error_ = "the archive left a gap";
      return false;
    }
    // Overwrites what overlaps and appends the rest: with 10 bytes held, 5 bytes at position 8
    // replace 2 and grow the buffer to 13.
    held_.replace(at, std::min(bytes.size(), held_.size() - at), bytes);
    return held_.size() <= kHoldBytes || Spill();
  }
  // Spilled: rewrite what is in the files already, add the rest to them.
  if (offset > written_) {
    error_ = "the archive left a gap";
    return false;
  }
  // Splits the write at the end of the files' data: with written_ at 100, 25 bytes at offset 90
  // patch 10 and append 15, leaving written_ at 115.
  const auto inside = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), written_ - offset));
  if (inside > 0) {
    const std::uint64_t from = 8 + package::ArchiveOffsetInPackage() + offset;
    for (const Target& t : targets_)
      if (!t.file->Patch(t.base + from, bytes.substr(0, inside))) return false;
  }
  if (!Append(bytes.substr(inside))) return false;
  written_ += bytes.size() - inside;
  return true;
}

bool PackageOutput::HashSpilled() {
  AtomicFile& first = *targets_.front().file;
  // The bytes are read back through the path by a separate reader, so they must have left this
  // object's buffers first.
  if (!first.Flush()) return false;
  Failure why;
  auto image = OpenImageFile(first.temporaryPath(), package::DefaultImageWindow(), &why);
  if (!image) {
    error_ = why.Text();
    return false;
  }
  // Starts at settled_, as earlier bytes are hashed already; the caller must therefore advance
  // settled_ only after this.
  const package::ImageRange range{archiveRange(0).offset + settled_, written_ - settled_};
  const bool read = package::ForEachWindow(*image, range, [&](ByteView piece) {
    writer_.Archive(piece);
    KeepStart(piece);
    return true;
  });
  if (!read) error_ = first.temporaryPath() + ": cannot be read back";
  return read;
}

bool PackageOutput::Settled(std::uint64_t end) {
  if (spilled_) {
    if (end != written_) {
      error_ = "the archive settled at another end than it was written to";
      return false;
    }
    if (!HashSpilled()) return false;
    settled_ = written_;
    spilled_ = false;
    return true;
  }
  if (end != settled_ + held_.size()) {
    error_ = "the archive settled at another end than it was written to";
    return false;
  }
  writer_.Archive(held_);
  KeepStart(held_);
  if (!Append(held_)) return false;
  settled_ = end;
  held_.clear();
  return true;
}

std::optional<AnsiText> PackageOutput::Finish() {
  if (spilled_ || !held_.empty()) {
    error_ = "the archive was not complete";
    return std::nullopt;
  }
  AnsiText integrity;
  if (!Append(writer_.Tail(&integrity))) return std::nullopt;
  // Only now is the archive's size final; the length goes over the zero written by Begin.
  const ByteBuffer length = package::BlockLength(package::PackageSize(fields_, settled_));
  for (const Target& t : targets_)
    if (!t.file->Patch(t.base + package::kBlockLengthOffset, length)) return std::nullopt;
  return integrity;
}

}  // namespace sfx::packer
