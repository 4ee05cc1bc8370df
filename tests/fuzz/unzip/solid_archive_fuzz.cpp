// Arbitrary bytes as a solid section, installed with ExtractAll in a dry
// run: the section's file reads as the ZIP its stream decodes to. Half of
// the inputs are first made into a well-formed section (a stored ZIP of
// entries cut from the input, encoded) and then damaged at input-chosen
// places, header, packed copies and tail, and stream alike, so the fuzzer
// reaches the decoders and the ZIP reader behind them; the stream comes in
// one to four parts, behind the x86 filter or not, and now and then in the
// earlier layout with the copies and the tail plain.
//
// The files written are bounded in all, as a full disk would bound them: a
// few kilobytes of stream can decode to tens of megabytes, and entries
// deflated inside it to as many gigabytes as the central directory
// declares. The installer does that work for such a package as it does for
// a deflated ZIP of the same sizes (it is what the package asks for); here
// it would only make the run slow, as libFuzzer's memory limits keep runs
// small.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/forwarding_file_system.h"
#include "support/memory_archive.h"
#include "support/solid_builder.h"
#include "support/zip_builder.h"
#include "unzip/dry_run_file_system.h"
#include "unzip/extract_all.h"
#include "unzip/solid_file_system.h"

namespace {

std::string Section(const std::uint8_t* data, std::size_t size) {
  std::string raw(reinterpret_cast<const char*>(data), size);
  if (raw.empty() || (raw[0] & 1) == 0) return raw;
  // Entries: name and data separated by "|", entries by "#"; each data is
  // repeated so that some streams pass the plain tail.
  auto entries = sfx::testing::EntriesFromText(std::string_view(raw).substr(1), 6);
  for (auto& e : entries) {
    std::string repeated;
    for (std::size_t copies = (raw[0] >> 1) & 7; copies > 0 && repeated.size() < 40000; --copies)
      repeated += e.data.empty() ? std::string(4096, 'x') : e.data + std::string(1000, e.data[0]);
    e.data += repeated;
    e.method = 0;
  }
  sfx::testing::SolidParts parts;
  const auto flags = static_cast<unsigned char>(raw[0]);
  parts.partCount = 1 + ((flags >> 4) & 3);
  parts.filter = (flags >> 6) & 1;
  if ((flags & 0x80) != 0 && (flags & 0x0E) == 0x0E) parts.version = 2;
  std::string section = sfx::testing::BuildSolidSection(sfx::testing::BuildZip(entries), parts);
  if (section.empty()) return raw;
  for (std::size_t i = 0; i + 2 < size && i < 9; i += 3) {
    const std::size_t where = (static_cast<std::size_t>(data[size - 1 - i]) << 8 | data[size - 2 - i]) % section.size();
    section[where] = static_cast<char>(data[size - 3 - i]);
  }
  return section;
}

// Far more than any entry the sections above hold, which stay whole.
constexpr std::uint64_t kMostWritten = 16u << 20;

// Refuses writes past kMostWritten over all files, as a full disk does.
class BoundedWrites final : public sfx::host::ForwardingFileSystem {
 public:
  using sfx::host::ForwardingFileSystem::ForwardingFileSystem;
  sfx::host::OpenedFile Create(const sfx::AnsiText& path, std::uint32_t attributes) override {
    sfx::host::OpenedFile created = inner_.Create(path, attributes);
    if (created) created.file = std::make_unique<File>(std::move(created.file), path, &written_);
    return created;
  }

 private:
  class File final : public sfx::host::ForwardingFile {
   public:
    File(std::unique_ptr<sfx::host::File> inner, sfx::AnsiText path, std::uint64_t* written)
        : ForwardingFile(std::move(inner)), path_(std::move(path)), written_(written) {}
    sfx::host::FileStatus Write(const void* from, std::size_t size) override {
      // 112: the disk is full.
      if (size > kMostWritten - *written_)
        return sfx::host::FileStatus::Failed(sfx::host::FileStep::kWrite, 112, path_);
      *written_ += size;
      return inner_->Write(from, size);
    }

   private:
    sfx::AnsiText path_;
    std::uint64_t* written_;
  };
  std::uint64_t written_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const sfx::AnsiText path = "C:\\fuzz\\setup.solid";
  sfx::fuzz::MemoryArchive archive(path, Section(data, size));
  sfx::unzip::SolidFileSystem solid(archive, path);
  sfx::unzip::DryRunFileSystem dryRun(solid, path);
  BoundedWrites target(dryRun);
  int events = 0;
  const std::int32_t result = sfx::unzip::ExtractAll(target, path, sfx::AnsiText("C:\\out"), [&](std::int32_t percent) {
    if (percent < 0 || percent > 100) __builtin_trap();
    return ++events < 64;
  });
  if (result < -1 || result > 1) __builtin_trap();
  return 0;
}
