/*
 * Turns a set of files into one solid section: a stored ZIP is written to a temporary file, read
 * back and encoded into a second file. The section holds, in this order, the layout, copies of the
 * local headers, the plain tail of the ZIP and the LZMA2 stream of all that precedes the tail.
 * MakeSolidSection runs the whole path and EncodeSolidSection does the encoding. Both return an
 * empty string on success and otherwise the message for the user.
 */
#include "solid_section.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <lzma.h>

#include "image_file.h"
#include "new_file.h"
#include "package/image_reader.h"
#include "progress.h"
#include "unzip/solid_layout.h"

namespace sfx::packer {
namespace {

// A ZIP written to a new file: appended at its end, and its local headers
// completed in place.
class FileArchiveOutput final : public ArchiveOutput {
 public:
  explicit FileArchiveOutput(NewFile& file) : file_(file) {}
  // A write may start inside the file and run past its end, so it is split there. With 100 bytes
  // written, 20 bytes at offset 90 replace the last 10 and append 10. An offset beyond the end is
  // refused, as it would leave a gap.
  bool WriteAt(std::uint64_t offset, ByteView bytes) override {
    if (offset > size_) return false;
    const std::uint64_t inside = std::min<std::uint64_t>(bytes.size(), size_ - offset);
    if (inside > 0 && !file_.WriteAt(offset, bytes.substr(0, static_cast<std::size_t>(inside)), &error_)) return false;
    if (inside < bytes.size() && !file_.Write(bytes.substr(static_cast<std::size_t>(inside)), &error_)) return false;
    // The maximum matters when a header is completed in place: such a write ends before size_ and
    // must not shrink it.
    size_ = std::max<std::uint64_t>(size_, offset + bytes.size());
    return true;
  }
  bool Settled(std::uint64_t) override { return true; }
  const std::string& error() const { return error_; }

 private:
  NewFile& file_;
  std::uint64_t size_ = 0;
  std::string error_;
};

// A plain copy of every local header that lies in the stream's part of the
// ZIP, in the ZIP's order, as the section's copy records; the ZIP is ours
// (ZipEntries), so its central directory is whole and in order. Empty
// `error` on success.
ByteBuffer LocalHeaderCopies(package::ImageSource& zip, std::uint64_t directory, std::uint64_t directorySize,
                             std::uint32_t streamedSize, std::string* error) {
  constexpr std::size_t kCentralFixed = 46;
  constexpr std::size_t kLocalFixed = 30;
  ByteBuffer out;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> headers;  // offset, length
  // Walks the central directory record by record, stopping when fewer than the 46 fixed bytes of a
  // record are left.
  for (std::uint64_t at = directory; at + kCentralFixed <= directory + directorySize;) {
    const ByteView record = zip.View(at, kCentralFixed);
    if (record.size() != kCentralFixed || text::ReadLe32(record, 0) != 0x02014B50) {
      *error = "the stored ZIP of the software has a damaged central directory";
      return {};
    }
    const std::uint32_t local = text::ReadLe32(record, 42);
    // Steps over the name, extra field and comment, whose lengths vary. This comes before the skip
    // below, or a skipped entry would be read again forever.
    at += kCentralFixed + text::ReadLe16(record, 28) + text::ReadLe16(record, 30) + text::ReadLe16(record, 32);
    // This header lies wholly in the tail, which is stored plain anyway.
    if (local >= streamedSize) continue;
    const ByteView fixed = zip.View(local, kLocalFixed);
    if (fixed.size() != kLocalFixed || text::ReadLe32(fixed, 0) != 0x04034B50) {
      *error = "the stored ZIP of the software has a damaged local header";
      return {};
    }
    // The lengths come from the local header itself, since its extra field may differ in size from
    // the one in the central directory.
    const std::uint64_t length = kLocalFixed + text::ReadLe16(fixed, 26) + text::ReadLe16(fixed, 28);
    // A header that runs into the plain tail is copied up to the tail only.
    headers.emplace_back(local, static_cast<std::uint32_t>(std::min<std::uint64_t>(length, streamedSize - local)));
  }
  // Pairs sort by offset first, so the copies are in ascending order whatever order the directory
  // has.
  std::sort(headers.begin(), headers.end());
  for (const auto& [offset, length] : headers) {
    const ByteView bytes = zip.View(offset, length);
    if (bytes.size() != length) {
      *error = "the stored ZIP of the software cannot be read";
      return {};
    }
    unzip::AppendSolidCopy(out, offset, bytes);
  }
  return out;
}

// Frees the encoder's memory on every way out of the function that owns it. Calling lzma_end is
// also valid when the stream was only initialised.
struct LzmaStream {
  lzma_stream stream = LZMA_STREAM_INIT;
  ~LzmaStream() { lzma_end(&stream); }
};

}  // namespace

std::string EncodeSolidSection(package::ImageSource& zip, NewFile& out) {
  const std::uint64_t zipSize = zip.Size();
  if (zipSize > unzip::kMaxSolidZip)
    return "the stored ZIP of the software would be " + std::to_string(zipSize) +
           " bytes, but its sizes and offsets hold at most 4 GiB less one byte; leave files out or build without "
           "--solid";
  // 22 bytes is an end record without a comment. The code relies on there being none, and so reads
  // the record from the very end of the ZIP.
  if (zipSize < 22) return "the stored ZIP of the software is cut short";
  const ByteView end = zip.View(zipSize - 22, 22);
  if (end.size() != 22) return "the stored ZIP of the software cannot be read";
  const std::uint64_t directory = text::ReadLe32(end, 16);
  // The directory and end record stay plain, and so do the last 64 KiB,
  // where minizip looks for the end record.
  const std::uint64_t tail = std::max<std::uint64_t>(zipSize - std::min(directory, zipSize),
                                                     std::min<std::uint64_t>(zipSize, unzip::kMinSolidTail));
  if (tail > unzip::kMaxSolidTail) return "the software's central directory is over 64 MiB: too many files for --solid";
  // A ZIP of 1,000,000 bytes with its directory at 990,000 needs 10,000 bytes for the directory,
  // so the 64 KiB minimum decides: the tail is 65,536 bytes and 934,464 are streamed. A ZIP no
  // larger than the minimum is all tail and streams nothing.
  unzip::SolidLayout layout;
  // Both parts fit 32 bits because the size of the whole ZIP was checked above.
  layout.streamedSize = static_cast<std::uint32_t>(zipSize - tail);
  layout.tailSize = static_cast<std::uint32_t>(tail);
  layout.dictionary = unzip::SolidDictionaryFor(layout.streamedSize);

  std::string error;
  const ByteBuffer copies = LocalHeaderCopies(zip, directory, text::ReadLe32(end, 12), layout.streamedSize, &error);
  if (!error.empty()) return error;
  if (copies.size() > unzip::kMaxSolidCopies)
    return "the software's local headers are over 64 MiB: too many files for --solid";
  layout.copiesSize = static_cast<std::uint32_t>(copies.size());
  // The layout states the size of the copies, so these had to be complete before the first byte is
  // written.
  if (!out.Write(unzip::WriteSolidLayout(layout) + copies, &error)) return error;
  // When this stops with no error text set, the failure is taken to be one of reading, not of
  // writing.
  if (!package::ForEachWindow(zip, {layout.streamedSize, tail},
                              [&](ByteView piece) { return out.Write(piece, &error); }))
    return error.empty() ? "the stored ZIP of the software cannot be read" : error;

  LzmaStream encoder;
  lzma_options_lzma options{};
  // Unlike most liblzma calls, this one returns true on failure.
  if (lzma_lzma_preset(&options, 9)) return "the LZMA2 encoder cannot be set up";
  // Replaces the preset's dictionary size with the one recorded in the layout. A raw stream has no
  // header to carry it, so the two must agree.
  options.dict_size = layout.dictionary;
  const lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (lzma_raw_encoder(&encoder.stream, filters) != LZMA_OK) return "the LZMA2 encoder cannot start (memory)";
  Progress progress("compressing", layout.streamedSize);
  std::vector<std::uint8_t> buffer(1u << 20);
  std::uint64_t fed = 0;
  // Runs the encoder until it has taken the waiting input or, with LZMA_FINISH, until the stream
  // has ended, and writes out each full or partial buffer on the way.
  const auto drain = [&](lzma_action action) {
    lzma_stream& s = encoder.stream;
    for (;;) {
      s.next_out = buffer.data();
      s.avail_out = buffer.size();
      const lzma_ret ret = lzma_code(&s, action);
      const std::size_t made = buffer.size() - s.avail_out;
      if (made > 0 && !out.Write(ByteView(reinterpret_cast<const char*>(buffer.data()), made), &error)) return false;
      if (ret == LZMA_STREAM_END) return true;
      if (ret != LZMA_OK) {
        error = "the LZMA2 encoder failed";
        return false;
      }
      // Output still held in the encoder is not lost: it comes with a later call, at the latest
      // with LZMA_FINISH.
      if (action == LZMA_RUN && s.avail_in == 0) return true;
    }
  };
  const bool fedAll = package::ForEachWindow(zip, {0, layout.streamedSize}, [&](ByteView piece) {
    // The encoder is pointed straight at the piece, so drain must use it up before the callback
    // returns.
    encoder.stream.next_in = reinterpret_cast<const std::uint8_t*>(piece.data());
    encoder.stream.avail_in = piece.size();
    if (!drain(LZMA_RUN)) return false;
    fed += piece.size();
    progress.Update(fed);
    return true;
  });
  if (!fedAll) return error.empty() ? "the stored ZIP of the software cannot be read" : error;
  // With nothing to stream the section ends after the tail, without even the end marker that
  // finishing would write.
  if (layout.streamedSize > 0 && !drain(LZMA_FINISH)) return error;
  progress.Finish();
  return {};
}

std::string MakeSolidSection(const std::vector<FolderEntry>& entries, std::optional<std::time_t> latest,
                             const std::string& near, SolidSection* out) {
  std::string error;
  NewFile zipFile = NewFile::Create(near + ".zip-tmp-", &error);
  if (!zipFile.ok()) return error;
  TempFile zipOwned(zipFile.path());
  {
    // If writing fails, the output's own error is reported in place of the more general one from
    // ZipEntries.
    FileArchiveOutput output(zipFile);
    std::uint64_t total = 0;
    for (const auto& e : entries) total += e.size;
    Progress progress("zipping", total);
    // Stored: the solid stream compresses them all together.
    if (auto why = ZipEntries(entries, output, 0, latest, &progress); !why.empty())
      return output.error().empty() ? why : output.error();
    progress.Finish();
  }
  // The file must be closed before it is opened again by its path for reading.
  if (!zipFile.Close(false, &error)) return error;
  Failure failure;
  auto zip = OpenImageFile(zipOwned.path(), package::DefaultImageWindow(), &failure);
  if (!zip) return failure.message;
  NewFile section = NewFile::Create(near + ".solid-tmp-", &error);
  if (!section.ok()) return error;
  TempFile sectionOwned(section.path());
  if (auto why = EncodeSolidSection(*zip, section); !why.empty()) return why;
  if (!section.Close(false, &error)) return error;
  out->image = OpenImageFile(sectionOwned.path(), package::DefaultImageWindow(), &failure);
  if (!out->image) return failure.message;
  // Ownership passes to the caller only now that the image is open.
  out->file = std::move(sectionOwned);
  return {};
}

}  // namespace sfx::packer
