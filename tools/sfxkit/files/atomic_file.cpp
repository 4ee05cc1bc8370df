/*
 * Gathers writes in memory, sends them to a temporary file and renames that over the target. The
 * order is Write and Patch, then Finish, then Commit, which refuses a file that was not closed.
 * The first error sticks and makes every later step fail.
 */
#include "atomic_file.h"

#include "file_access.h"

namespace sfx::packer {
namespace {

constexpr std::size_t kGather = 256 * 1024;

}  // namespace

AtomicFile::AtomicFile(const std::string& path, bool executable, std::string* error)
    : path_(path), executable_(executable) {
  // Beside the output, so the final rename stays on one file system; a new
  // file under a unique name, created exclusively, so nothing planted there
  // (a link above all) receives the installer.
  std::string why;
  file_ = NewFile::Create(path + ".tmp-", &why);
  if (!file_.ok()) {
    error_ = "cannot write '" + path_ + "': " + why;
    *error = error_;
    return;
  }
  temporary_ = file_.path();
  guard_ = TempFile(temporary_);
  pending_.reserve(kGather);
}

AtomicFile::~AtomicFile() = default;

bool AtomicFile::Fail(const std::string& why) {
  // Keeps the first reason, so a caller may call Fail again with an empty `why` after a failed
  // Flush without losing it.
  if (error_.empty()) error_ = "cannot write '" + path_ + "': " + why;
  return false;
}

bool AtomicFile::WriteAll(ByteView bytes) {
  std::string why;
  return file_.Write(bytes, &why) || Fail(why);
}

bool AtomicFile::Flush() {
  if (pending_.empty()) return true;
  const bool written = WriteAll(pending_);
  pending_.clear();
  return written;
}

bool AtomicFile::Write(ByteView bytes) {
  if (!ok()) return false;
  size_ += bytes.size();
  if (pending_.size() + bytes.size() <= kGather) {
    pending_.append(bytes);
    return true;
  }
  // What is gathered must go out first to keep the byte order. With 262,000 bytes pending, a piece
  // of 200 would pass the limit of 262,144, so both are written now.
  return Flush() && WriteAll(bytes);
}

bool AtomicFile::Patch(std::uint64_t offset, ByteView bytes) {
  if (!ok()) return false;
  // Subtracting from size_ avoids the overflow that offset + bytes.size() could have.
  if (offset > size_ || bytes.size() > size_ - offset) return Fail("a patch past the end of what was written");
  // File offset of the first gathered byte: with 300,000 written and 1,000 pending it is 299,000,
  // and a patch from there on only touches memory.
  const std::uint64_t gathered = size_ - pending_.size();
  if (offset >= gathered) {
    pending_.replace(static_cast<std::size_t>(offset - gathered), bytes.size(), bytes);
    return true;
  }
  std::string why;
  // The patch may run on into the gathered bytes, so they have to be in the file before it is
  // overwritten.
  return (Flush() && file_.WriteAt(offset, bytes, &why)) || Fail(why);
}

bool AtomicFile::Finish() {
  if (!ok() || !Flush()) return false;
  std::string why;
  closed_ = true;
  return file_.Close(executable_, &why) || Fail(why);
}

bool AtomicFile::Commit() {
  if (!error_.empty() || !closed_) return false;
  std::string why;
  if (!MoveIntoPlace(temporary_, path_, &why)) return Fail(why);
  // The temporary name is gone after the move, so the guard must let go of it.
  guard_.Keep();
  return true;
}

bool WriteFileAtomically(const std::string& path, std::initializer_list<ByteView> parts, bool executable,
                         std::string* error) {
  AtomicFile file(path, executable, error);
  // Results can be ignored here because a failed write leaves its error behind and Finish then
  // returns false.
  for (ByteView part : parts) file.Write(part);
  if (file.Finish() && file.Commit()) return true;
  *error = file.error();
  return false;
}

}  // namespace sfx::packer
