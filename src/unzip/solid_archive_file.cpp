#include "unzip/solid_archive_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <lzma.h>

#include "unzip/solid_lzma.h"

namespace sfx::unzip {

struct SolidArchiveFile::Decoder {
  // Allocates as liblzma would, noting the largest block: the dictionary.
  Decoder() { stream.allocator = &allocator; }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() { lzma_end(&stream); }
  static void* Allocate(void* self, std::size_t count, std::size_t size) {
    auto& largest = static_cast<Decoder*>(self)->largest;
    largest = std::max(largest, count * size);
    return std::malloc(count * size);
  }
  static void Free(void*, void* block) { std::free(block); }

  lzma_allocator allocator{&Allocate, &Free, this};
  lzma_stream stream = LZMA_STREAM_INIT;
  std::size_t largest = 0;
};

namespace {

// Reads exactly `size` bytes; false when the file ends first or fails.
bool ReadFully(host::File& file, char* into, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const std::int64_t n = file.Read(into + done, size - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::unique_ptr<SolidArchiveFile> SolidArchiveFile::Open(std::unique_ptr<host::File> section,
                                                         std::uint64_t sectionSize, std::string* problem) {
  if (!section) {
    *problem = "it cannot be opened";
    return nullptr;
  }
  char header[kSolidHeaderSize];
  // The first number says how long the header is.
  if (!ReadFully(*section, header, 4)) {
    *problem = "its header cannot be read";
    return nullptr;
  }
  const std::size_t headerSize = std::min(SolidHeaderSizeOf(text::ReadLe32(ByteView(header, 4), 0)), sizeof header);
  if (!ReadFully(*section, header + 4, headerSize - 4)) {
    *problem = "its header cannot be read";
    return nullptr;
  }
  const auto layout = ReadSolidLayout(ByteView(header, headerSize), sectionSize, problem);
  if (!layout) return nullptr;
  // The sizes have been checked against the section's before this.
  ByteBuffer partTable(std::size_t{layout->partCount} * kSolidPartEntrySize, '\0');
  if (!ReadFully(*section, partTable.data(), partTable.size())) {
    *problem = "its part table cannot be read";
    return nullptr;
  }
  // The copies, then the tail: decoded whole up front, or read as they are.
  ByteBuffer held;
  if (layout->packed()) {
    if (!DecodeSolidBlock(*section, layout->packedSize, static_cast<std::size_t>(layout->heldSize()), &held, problem))
      return nullptr;
  } else {
    // Plain, they are in the section: their sizes were checked against it.
    held.resize(static_cast<std::size_t>(layout->heldSize()));
    if (!ReadFully(*section, held.data(), held.size())) {
      *problem = "its local header copies and plain tail cannot be read";
      return nullptr;
    }
  }
  ByteBuffer tail = held.substr(layout->copiesSize);
  held.resize(layout->copiesSize);
  ByteBuffer copyBytes = std::move(held);
  if (auto why = CheckSolidTail(tail, layout->zipSize()); !why.empty()) {
    *problem = std::move(why);
    return nullptr;
  }
  std::string copiesProblem;
  std::vector<SolidCopy> copies = ReadSolidCopies(copyBytes, *layout, &copiesProblem);
  if (!copiesProblem.empty()) {
    *problem = std::move(copiesProblem);
    return nullptr;
  }
  std::vector<SolidPart> parts = ReadSolidParts(partTable, *layout, sectionSize - layout->plainSize(), problem);
  if (parts.size() != layout->partCount) return nullptr;
  std::unique_ptr<SolidArchiveFile> file(new SolidArchiveFile(std::move(section), *layout, std::move(parts),
                                                              std::move(copyBytes), std::move(copies), std::move(tail)));
  file->report_ = problem;
  if (!file->Start()) return nullptr;
  return file;
}

SolidArchiveFile::SolidArchiveFile(std::unique_ptr<host::File> section, SolidLayout layout,
                                   std::vector<SolidPart> parts, ByteBuffer copyBytes, std::vector<SolidCopy> copies,
                                   ByteBuffer tail)
    : section_(std::move(section)),
      layout_(layout),
      parts_(std::move(parts)),
      copyBytes_(std::move(copyBytes)),
      copies_(std::move(copies)),
      tail_(std::move(tail)) {}

SolidArchiveFile::~SolidArchiveFile() = default;

bool SolidArchiveFile::Start() {
  if (parts_.empty()) return true;
  part_ = 0;
  partLeft_ = parts_[0].compressedSize;
  partEnded_ = false;
  // A window longer than the stream would never fill; the stream's bytes
  // then keep their own offsets in it and never wrap.
  window_.Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, layout_.streamedSize)));
  input_.Reserve(kInputBlock);
  decoder_ = std::make_unique<Decoder>();
  return StartPart();
}

bool SolidArchiveFile::StartPart() {
  lzma_options_lzma options{};
  // Checked against the limit when the header was read, and no more than
  // the part can reach back over: the raw decoder allocates exactly this
  // and nothing the stream could ask for.
  options.dict_size = SolidDecoderDictionary(layout_.dictionary, parts_[part_].decodedSize);
  lzma_filter filters[3];
  // The header's chain was checked when it was read.
  SolidFilterChain(layout_.filter, &options, filters);
  if (lzma_raw_decoder(&decoder_->stream, filters) != LZMA_OK) {
    return Broken("its decoder cannot start (not enough memory)");
  }
  return true;
}

std::int64_t SolidArchiveFile::ReadAt(std::uint64_t offset, void* into, std::size_t size) {
  // Once damage is found every read fails, the window's and the copies'
  // too: bytes decoded before it was found are no longer to be trusted,
  // and the entries counted before it must stay all there is.
  if (!problem_.empty()) return -1;
  char* out = static_cast<char*>(into);
  if (offset >= layout_.streamedSize) {
    const std::size_t at = static_cast<std::size_t>(offset - layout_.streamedSize);
    const std::size_t n = std::min(size, tail_.size() - at);
    std::memcpy(out, tail_.data() + at, n);
    return static_cast<std::int64_t>(n);
  }
  if (offset > decoded_) {
    if (const auto served = ReadAhead(offset, out, size)) return *served;
  }
  if (offset + kLookBack < decoded_ && !Rewind()) return -1;
  const std::size_t n =
      static_cast<std::size_t>(std::min<std::uint64_t>({size, layout_.streamedSize - offset, kLookBack}));
  if (!DecodeTo(offset + n)) return -1;
  // The window holds the last kWindow bytes decoded, wrapping around.
  for (std::size_t done = 0; done < n;) {
    const std::size_t at = static_cast<std::size_t>((offset + done) % kWindow);
    const std::size_t piece = std::min(n - done, kWindow - at);
    std::memcpy(out + done, window_.data() + at, piece);
    done += piece;
  }
  return static_cast<std::int64_t>(n);
}

std::optional<std::int64_t> SolidArchiveFile::ReadAhead(std::uint64_t offset, char* into, std::size_t size) {
  // The last copy that starts at or before `offset`.
  auto after = std::upper_bound(copies_.begin(), copies_.end(), offset,
                                [](std::uint64_t at, const SolidCopy& c) { return at < c.offset; });
  if (after == copies_.begin()) return std::nullopt;
  const SolidCopy& copy = *(after - 1);
  if (offset < copy.end()) {
    const auto from = static_cast<std::size_t>(offset - copy.offset);
    const std::size_t n = std::min<std::size_t>(size, copy.length - from);
    std::memcpy(into, copyBytes_.data() + copy.at + from, n);
    return static_cast<std::int64_t>(n);
  }
  if (offset == copy.end() && lastStop_ != offset) {
    lastStop_ = offset;
    return 0;
  }
  return std::nullopt;
}

std::size_t SolidArchiveFile::largestDecoderBlock() const { return decoder_ ? decoder_->largest : 0; }

bool SolidArchiveFile::CheckPassedCopies() {
  for (; nextCheck_ < copies_.size() && copies_[nextCheck_].end() <= decoded_; ++nextCheck_) {
    const SolidCopy& copy = copies_[nextCheck_];
    // One step of the decoder makes at most kLookBack bytes and a copy is
    // far shorter, so a copy just passed is still in the window.
    for (std::size_t done = 0; done < copy.length;) {
      const std::size_t at = static_cast<std::size_t>((copy.offset + done) % kWindow);
      const std::size_t piece = std::min(copy.length - done, kWindow - at);
      if (std::memcmp(window_.data() + at, copyBytes_.data() + copy.at + done, piece) != 0)
        return Broken("the plain copy of the local header at " + std::to_string(copy.offset) +
                      " disagrees with its stream");
      done += piece;
    }
  }
  return true;
}

bool SolidArchiveFile::Rewind() {
  if (rewound_) return Broken("a read goes back further than the stream keeps, a second time");
  rewound_ = true;
  if (!section_->Seek(static_cast<std::int64_t>(layout_.plainSize()), host::SeekFrom::kBegin))
    return Broken("its stream cannot be read again");
  decoded_ = 0;
  nextCheck_ = 0;
  decoder_.reset();
  return Start();
}

bool SolidArchiveFile::Refill() {
  lzma_stream& s = decoder_->stream;
  if (s.avail_in != 0 || partLeft_ == 0) return true;
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(partLeft_, kInputBlock));
  if (!ReadFully(*section_, input_.data(), want)) return Broken("its stream cannot be read");
  partLeft_ -= want;
  s.next_in = reinterpret_cast<const std::uint8_t*>(input_.data());
  s.avail_in = want;
  return true;
}

bool SolidArchiveFile::DecodeTo(std::uint64_t end) {
  while (decoded_ < end) {
    if (!problem_.empty()) return false;
    const SolidPart& part = parts_[part_];
    const std::uint64_t partEnd = part.decodedStart + part.decodedSize;
    if (decoded_ == partEnd) {
      if (!EndPart()) return false;
      continue;
    }
    if (!Refill()) return false;
    lzma_stream& s = decoder_->stream;
    const std::size_t at = static_cast<std::size_t>(decoded_ % kWindow);
    const std::size_t room =
        static_cast<std::size_t>(std::min<std::uint64_t>({end - decoded_, partEnd - decoded_, kWindow - at, kLookBack}));
    s.next_out = reinterpret_cast<std::uint8_t*>(window_.data() + at);
    s.avail_out = room;
    const lzma_ret ret = lzma_code(&s, LZMA_RUN);
    const std::size_t made = room - s.avail_out;
    decoded_ += made;
    if (ret == LZMA_STREAM_END && decoded_ < partEnd) return Broken("its stream ends before the tail begins");
    if (ret != LZMA_OK && ret != LZMA_STREAM_END) return Broken("its stream is damaged");
    if (!CheckPassedCopies()) return false;
    if (made == 0 && s.avail_in == 0 && partLeft_ == 0) return Broken("its stream is cut short");
  }
  // At the stream's declared end, check that it ends there.
  if (decoded_ == layout_.streamedSize && !partEnded_) return EndPart();
  return true;
}

bool SolidArchiveFile::EndPart() {
  if (!CheckPartEnds()) return false;
  partEnded_ = true;
  if (part_ + 1 == parts_.size()) return true;
  ++part_;
  partLeft_ = parts_[part_].compressedSize;
  partEnded_ = false;
  return StartPart();
}

bool SolidArchiveFile::CheckPartEnds() {
  lzma_stream& s = decoder_->stream;
  // One byte of room: the part must end here, with nothing more to give
  // and nothing left over.
  std::uint8_t extra = 0;
  for (;;) {
    if (!Refill()) return false;
    s.next_out = &extra;
    s.avail_out = 1;
    const lzma_ret ret = lzma_code(&s, LZMA_RUN);
    if (s.avail_out == 0) return Broken("its stream decodes to more than the tail says");
    if (ret == LZMA_STREAM_END) {
      if (s.avail_in != 0 || partLeft_ != 0) return Broken("bytes follow the end of its stream");
      return true;
    }
    if (ret != LZMA_OK) return Broken("its stream is damaged");
    if (s.avail_in == 0 && partLeft_ == 0) return Broken("its stream is cut short");
  }
}

}  // namespace sfx::unzip
