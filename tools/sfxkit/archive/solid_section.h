#pragma once
// The packer's side of the solid form: the folder zipped with every entry
// stored, then that ZIP turned into the section an installer decodes (the
// layout is in unzip/solid_layout.h, beside the reader).
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "folder_zip.h"
#include "new_file.h"
#include "package/image_source.h"
#include "temp_file.h"

namespace sfx::packer {

// The section, in a temporary file beside `near`, and the file to read it.
struct SolidSection {
  TempFile file;
  std::unique_ptr<package::ImageSource> image;
};

// Zips `entries` stored into a temporary file beside `near`, then encodes
// it as a solid section (LZMA2 at preset 9: the extreme setting takes about
// twice the time for under 1% less; the dictionary as large as a part of
// the stream up to 64 MiB; a large stream in two parts made at once). Empty on success; else what went wrong.
std::string MakeSolidSection(const std::vector<FolderEntry>& entries, std::optional<std::time_t> latest,
                             const std::string& near, SolidSection* out);

// Encodes the ZIP at `zipPath` (written by ZipEntries, no archive comment)
// as a solid section into `out`, with a temporary file beside `near` for a
// part made at the same time. Empty on success; else why not.
std::string EncodeSolidSection(const std::string& zipPath, const std::string& near, NewFile& out);

}  // namespace sfx::packer
