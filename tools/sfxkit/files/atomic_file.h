#pragma once
// A file written front to back under a temporary name and put in place only
// when the writer says it is complete, so a failed build never leaves half
// an installer where the finished one belongs.
#include <initializer_list>
#include <string>

#include "new_file.h"
#include "package/package_writer.h"
#include "temp_file.h"

namespace sfx::packer {

class AtomicFile final : public package::ByteSink {
 public:
  // On failure `error` says why and ok() is false.
  AtomicFile(const std::string& path, bool executable, std::string* error);
  ~AtomicFile() override;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool ok() const { return file_.ok() && error_.empty(); }
  // Small pieces are gathered; large ones go to the file as they are.
  bool Write(ByteView bytes) override;
  // Overwrites bytes written earlier, from `offset` of the file, for
  // writers that complete a header once what follows it is known.
  bool Patch(std::uint64_t offset, ByteView bytes);
  // Sends what is gathered to the file, so that a reader of
  // temporaryPath() sees every byte written.
  bool Flush();
  // Bytes written so far.
  std::uint64_t size() const { return size_; }
  // Writes what is gathered and closes; the file stays under its
  // temporary name, which temporaryPath() gives.
  bool Finish();
  // Replaces `path` with the finished file.
  bool Commit();
  const std::string& temporaryPath() const { return temporary_; }
  // Why the last operation failed, with the path.
  const std::string& error() const { return error_; }

 private:
  bool WriteAll(ByteView bytes);
  bool Fail(const std::string& why);

  std::string path_;
  std::string temporary_;
  bool executable_;
  NewFile file_;
  bool closed_ = false;
  // Removes the temporary file unless committed, also on a signal.
  TempFile guard_;
  ByteBuffer pending_;  // the last bytes written, from size_ - pending_.size()
  std::uint64_t size_ = 0;
  std::string error_;
};

// Writes `parts` one after another to `path` through a temporary file that
// replaces it at the end, so a failed build never leaves half an installer.
// The temporary file is new (created exclusively under a unique name in the
// output folder, never through a link) and removed on every way out,
// including an interrupt or a termination signal.
bool WriteFileAtomically(const std::string& path, std::initializer_list<ByteView> parts, bool executable,
                         std::string* error);

}  // namespace sfx::packer
