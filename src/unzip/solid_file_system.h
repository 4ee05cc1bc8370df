#pragma once
// A file system in which one path, the solid section written out, reads as
// the ZIP it decodes to, so that ExtractAll and everything under it run over
// a solid package exactly as over an archive. Every other call goes through.
#include <string>

#include "host/forwarding_file_system.h"
#include "text/ansi_text.h"

namespace sfx::unzip {

class SolidFileSystem final : public host::ForwardingFileSystem {
 public:
  SolidFileSystem(host::FileSystem& inner, AnsiText sectionPath)
      : host::ForwardingFileSystem(inner), sectionPath_(std::move(sectionPath)) {}

  host::OpenedFile OpenRead(const AnsiText& path) override;

  // Why the section was last refused, in words; empty while it has not been.
  const std::string& problem() const { return problem_; }

 private:
  AnsiText sectionPath_;
  std::string problem_;
};

}  // namespace sfx::unzip
