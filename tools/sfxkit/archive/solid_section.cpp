#include "solid_section.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include <lzma.h>

#include "image_file.h"
#include "new_file.h"
#include "package/image_reader.h"
#include "progress.h"
#include "unzip/solid_layout.h"
#include "unzip/solid_lzma.h"

namespace sfx::packer {
namespace {

// A ZIP written to a new file: appended at its end, and its local headers
// completed in place.
class FileArchiveOutput final : public ArchiveOutput {
 public:
  explicit FileArchiveOutput(NewFile& file) : file_(file) {}
  bool WriteAt(std::uint64_t offset, ByteView bytes) override {
    if (offset > size_) return false;
    const std::uint64_t inside = std::min<std::uint64_t>(bytes.size(), size_ - offset);
    if (inside > 0 && !file_.WriteAt(offset, bytes.substr(0, static_cast<std::size_t>(inside)), &error_)) return false;
    if (inside < bytes.size() && !file_.Write(bytes.substr(static_cast<std::size_t>(inside)), &error_)) return false;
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

// A copy of every local header that lies in the stream's part of the ZIP,
// in the ZIP's order, as the section's copy records; the ZIP is ours
// (ZipEntries), so its central directory is whole and in order. Empty
// `error` on success.
ByteBuffer LocalHeaderCopies(package::ImageSource& zip, std::uint64_t directory, std::uint64_t directorySize,
                             std::uint32_t streamedSize, std::string* error) {
  constexpr std::size_t kCentralFixed = 46;
  constexpr std::size_t kLocalFixed = 30;
  ByteBuffer out;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> headers;  // offset, length
  for (std::uint64_t at = directory; at + kCentralFixed <= directory + directorySize;) {
    const ByteView record = zip.View(at, kCentralFixed);
    if (record.size() != kCentralFixed || text::ReadLe32(record, 0) != 0x02014B50) {
      *error = "the stored ZIP of the software has a damaged central directory";
      return {};
    }
    const std::uint32_t local = text::ReadLe32(record, 42);
    at += kCentralFixed + text::ReadLe16(record, 28) + text::ReadLe16(record, 30) + text::ReadLe16(record, 32);
    if (local >= streamedSize) continue;
    const ByteView fixed = zip.View(local, kLocalFixed);
    if (fixed.size() != kLocalFixed || text::ReadLe32(fixed, 0) != 0x04034B50) {
      *error = "the stored ZIP of the software has a damaged local header";
      return {};
    }
    const std::uint64_t length = kLocalFixed + text::ReadLe16(fixed, 26) + text::ReadLe16(fixed, 28);
    // A header that runs into the plain tail is copied up to the tail only.
    headers.emplace_back(local, static_cast<std::uint32_t>(std::min<std::uint64_t>(length, streamedSize - local)));
  }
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

struct LzmaStream {
  lzma_stream stream = LZMA_STREAM_INIT;
  ~LzmaStream() { lzma_end(&stream); }
};

// The stream is split in two independent parts once it is this large, so
// that two encoders run at once: about half the build's wall time on two
// cores for a few tenths of a percent in size (the second part starts with
// an empty dictionary). The split depends on the size alone, so a package
// is the same whatever machine builds it.
constexpr std::uint64_t kTwoPartsFrom = 64u << 20;

// The encoder's settings for the stream: preset 9 with `dictionary`.
lzma_options_lzma StreamOptions(std::uint32_t dictionary) {
  lzma_options_lzma options{};
  lzma_lzma_preset(&options, 9);
  options.dict_size = dictionary;
  return options;
}

// The copies and the tail (`held`) packed as one small LZMA2 block; empty
// when the encoder fails.
ByteBuffer PackHeld(const ByteBuffer& held) {
  lzma_options_lzma options{};
  lzma_lzma_preset(&options, 9);
  options.dict_size = unzip::SolidPackedDictionary(held.size());
  lzma_filter filters[3];
  unzip::SolidFilterChain(unzip::kSolidFilterLzma2, &options, filters);
  ByteBuffer out(held.size() + held.size() / 16 + (64u << 10), '\0');
  std::size_t written = 0;
  if (lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const std::uint8_t*>(held.data()), held.size(),
                             reinterpret_cast<std::uint8_t*>(out.data()), &written, out.size()) != LZMA_OK)
    return {};
  out.resize(written);
  return out;
}

// Encodes `range` of `zip` as one raw LZMA2 stream, each piece made handed
// to `write`; `fed` counts the input used, for the progress line. Empty on
// success; else why not.
template <typename Write>
std::string EncodePart(package::ImageSource& zip, package::ImageRange range, std::uint32_t filter,
                       std::uint32_t dictionary, std::atomic<std::uint64_t>& fed, Write&& write) {
  LzmaStream encoder;
  lzma_options_lzma options = StreamOptions(dictionary);
  lzma_filter filters[3];
  if (!unzip::SolidFilterChain(filter, &options, filters)) return "the LZMA2 encoder cannot be set up";
  if (lzma_raw_encoder(&encoder.stream, filters) != LZMA_OK) return "the LZMA2 encoder cannot start (memory)";
  std::vector<std::uint8_t> buffer(1u << 20);
  std::string error;
  const auto drain = [&](lzma_action action) {
    lzma_stream& s = encoder.stream;
    for (;;) {
      s.next_out = buffer.data();
      s.avail_out = buffer.size();
      const lzma_ret ret = lzma_code(&s, action);
      const std::size_t made = buffer.size() - s.avail_out;
      if (made > 0 && !write(ByteView(reinterpret_cast<const char*>(buffer.data()), made), &error)) return false;
      if (ret == LZMA_STREAM_END) return true;
      if (ret != LZMA_OK) {
        error = "the LZMA2 encoder failed";
        return false;
      }
      if (action == LZMA_RUN && s.avail_in == 0) return true;
    }
  };
  const bool fedAll = package::ForEachWindow(zip, range, [&](ByteView piece) {
    encoder.stream.next_in = reinterpret_cast<const std::uint8_t*>(piece.data());
    encoder.stream.avail_in = piece.size();
    if (!drain(LZMA_RUN)) return false;
    fed += piece.size();
    return true;
  });
  if (!fedAll) return error.empty() ? "the stored ZIP of the software cannot be read" : error;
  if (!drain(LZMA_FINISH)) return error;
  return {};
}

}  // namespace

std::string EncodeSolidSection(const std::string& zipPath, const std::string& near, NewFile& out) {
  Failure failure;
  auto opened = OpenImageFile(zipPath, package::DefaultImageWindow(), &failure);
  if (!opened) return failure.message;
  package::ImageSource& zip = *opened;
  const std::uint64_t zipSize = zip.Size();
  if (zipSize > unzip::kMaxSolidZip)
    return "the stored ZIP of the software would be " + std::to_string(zipSize) +
           " bytes, but its sizes and offsets hold at most 4 GiB less one byte; leave files out or build without "
           "--solid";
  if (zipSize < 22) return "the stored ZIP of the software is cut short";
  const ByteView end = zip.View(zipSize - 22, 22);
  if (end.size() != 22) return "the stored ZIP of the software cannot be read";
  const std::uint64_t directory = text::ReadLe32(end, 16);
  const std::uint64_t directorySize = text::ReadLe32(end, 12);
  // The directory and end record stay plain, and so do the last 64 KiB,
  // where minizip looks for the end record.
  const std::uint64_t tail = std::max<std::uint64_t>(zipSize - std::min(directory, zipSize),
                                                     std::min<std::uint64_t>(zipSize, unzip::kMinSolidTail));
  if (tail > unzip::kMaxSolidTail) return "the software's central directory is over 64 MiB: too many files for --solid";
  unzip::SolidLayout layout;
  layout.streamedSize = static_cast<std::uint32_t>(zipSize - tail);
  layout.tailSize = static_cast<std::uint32_t>(tail);

  std::vector<unzip::SolidPart> parts;
  if (layout.streamedSize > 0) {
    const std::uint32_t count = layout.streamedSize >= kTwoPartsFrom ? 2 : 1;
    const std::uint32_t size = (layout.streamedSize + count - 1) / count;
    for (std::uint32_t i = 0; i < count; ++i) {
      unzip::SolidPart part;
      part.decodedStart = std::uint64_t{i} * size;
      part.decodedSize = std::min<std::uint32_t>(size, layout.streamedSize - i * size);
      parts.push_back(part);
    }
    layout.dictionary = unzip::SolidDictionaryFor(parts[0].decodedSize);
  } else {
    layout.dictionary = unzip::SolidDictionaryFor(0);
  }
  layout.partCount = static_cast<std::uint32_t>(parts.size());

  std::string error;
  ByteBuffer held = LocalHeaderCopies(zip, directory, directorySize, layout.streamedSize, &error);
  if (!error.empty()) return error;
  // LZMA2 alone. The x86 filter gains on one large program (4% on a 2 MB
  // DLL that is two thirds code) but loses on a folder of many programs
  // that share code: it makes the same call read differently at every
  // place it is copied to, which is what a solid stream finds. Measured on
  // stripped x64 DLLs it lost 0.4% at half code, 6% at two thirds code.
  layout.filter = unzip::kSolidFilterLzma2;
  if (held.size() > unzip::kMaxSolidCopies)
    return "the software's local headers are over 64 MiB: too many files for --solid";
  layout.copiesSize = static_cast<std::uint32_t>(held.size());
  if (!package::ForEachWindow(zip, {layout.streamedSize, tail}, [&](ByteView piece) {
        held.append(piece.data(), piece.size());
        return true;
      }))
    return "the stored ZIP of the software cannot be read";
  const ByteBuffer packed = PackHeld(held);
  if (packed.empty()) return "the LZMA2 encoder failed";
  layout.packedSize = static_cast<std::uint32_t>(packed.size());
  // The part table is written again once the compressed sizes are known.
  if (!out.Write(unzip::WriteSolidLayout(layout) + unzip::WriteSolidParts(parts) + packed, &error)) return error;
  if (parts.empty()) return {};

  // The first part is written straight after the tail; the second, made at
  // the same time from its own view of the ZIP, goes to a temporary file
  // and is copied after it.
  std::atomic<std::uint64_t> fed{0};
  std::string secondError;
  NewFile second;
  TempFile secondOwned;
  std::thread worker;
  if (parts.size() == 2) {
    second = NewFile::Create(near + ".solid-part-", &secondError);
    if (!second.ok()) return secondError;
    secondOwned = TempFile(second.path());
    worker = std::thread([&] {
      Failure why;
      auto view = OpenImageFile(zipPath, package::DefaultImageWindow(), &why);
      if (!view) {
        secondError = why.message;
        return;
      }
      secondError = EncodePart(*view, {parts[1].decodedStart, parts[1].decodedSize}, layout.filter,
                               layout.dictionary, fed,
                               [&](ByteView piece, std::string* e) {
                                 parts[1].compressedSize += static_cast<std::uint32_t>(piece.size());
                                 return second.Write(piece, e);
                               });
    });
  }
  std::string firstError;
  {
    Progress progress("compressing", layout.streamedSize);
    std::thread first([&] {
      firstError = EncodePart(zip, {0, parts[0].decodedSize}, layout.filter, layout.dictionary, fed,
                              [&](ByteView piece, std::string* e) {
        parts[0].compressedSize += static_cast<std::uint32_t>(piece.size());
        return out.Write(piece, e);
      });
    });
    // The progress line is drawn from this thread alone.
    std::atomic<bool> done{false};
    std::thread joiner([&] {
      first.join();
      if (worker.joinable()) worker.join();
      done = true;
    });
    while (!done) {
      progress.Update(fed);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    joiner.join();
    progress.Update(fed);
    progress.Finish();
  }
  if (!firstError.empty()) return firstError;
  if (!secondError.empty()) return secondError;
  if (parts.size() == 2) {
    if (!second.Close(false, &error)) return error;
    auto made = OpenImageFile(secondOwned.path(), package::DefaultImageWindow(), &failure);
    if (!made) return failure.message;
    if (!package::ForEachWindow(*made, {0, made->Size()}, [&](ByteView piece) { return out.Write(piece, &error); }))
      return error.empty() ? "the second part of the stream cannot be read back" : error;
  }
  if (!out.WriteAt(layout.headerSize(), unzip::WriteSolidParts(parts), &error)) return error;
  return {};
}

std::string MakeSolidSection(const std::vector<FolderEntry>& entries, std::optional<std::time_t> latest,
                             const std::string& near, SolidSection* out) {
  std::string error;
  NewFile zipFile = NewFile::Create(near + ".zip-tmp-", &error);
  if (!zipFile.ok()) return error;
  TempFile zipOwned(zipFile.path());
  {
    FileArchiveOutput output(zipFile);
    std::uint64_t total = 0;
    for (const auto& e : entries) total += e.size;
    Progress progress("zipping", total);
    // Stored: the solid stream compresses them all together.
    if (auto why = ZipEntries(entries, output, 0, latest, &progress); !why.empty())
      return output.error().empty() ? why : output.error();
    progress.Finish();
  }
  if (!zipFile.Close(false, &error)) return error;
  Failure failure;
  NewFile section = NewFile::Create(near + ".solid-tmp-", &error);
  if (!section.ok()) return error;
  TempFile sectionOwned(section.path());
  if (auto why = EncodeSolidSection(zipOwned.path(), near, section); !why.empty()) return why;
  if (!section.Close(false, &error)) return error;
  out->image = OpenImageFile(sectionOwned.path(), package::DefaultImageWindow(), &failure);
  if (!out->image) return failure.message;
  out->file = std::move(sectionOwned);
  return {};
}

}  // namespace sfx::packer
