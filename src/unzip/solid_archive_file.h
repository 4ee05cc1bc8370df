#pragma once
// The ZIP that a solid section decodes to, as a file the extraction code
// reads: the tail (central directory, end record) from memory, decoded up
// front with the local header copies, every byte before it from the LZMA2
// decoder as it goes. The stream moves
// forward; the last bytes decoded stay at hand, so minizip's short steps
// back to a local header it has just passed still read.
//
// The extraction walks every local header to count the entries before it
// extracts them. A read ahead of the decoder that starts inside a local
// header is served from the header's plain copy, and stops at its end: the
// first read that goes on from there gets nothing (it is a read-ahead
// filling its block behind a header), a second one decodes up to it. So the
// counting decodes next to nothing, and the stream is decoded once. Each
// copy is compared with the stream as the decoder passes it; a copy that
// disagrees is damage, found before any byte after it is handed out.
//
// A read that goes back further than the window starts the stream over,
// once; a second time is damage (central records out of order could
// otherwise have the whole stream decoded once per entry). So are a stream
// that ends before the tail says, one that goes on after it, and a
// dictionary over the limit (refused before anything is allocated). After
// damage, every read fails.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/read_only_file.h"
#include "unzip/scratch_buffer.h"
#include "unzip/solid_layout.h"

namespace sfx::unzip {

class SolidArchiveFile final : public host::ReadOnlyFile {
 public:
  // Reads the header and the tail from `section` (positioned at its start,
  // `sectionSize` bytes long), then decodes the rest as it is read. nullptr
  // with `problem` in words when the header or the tail is refused or the
  // decoder cannot start; a read that fails later says why there too, so
  // `problem` must outlive the file.
  static std::unique_ptr<SolidArchiveFile> Open(std::unique_ptr<host::File> section, std::uint64_t sectionSize,
                                                std::string* problem);
  ~SolidArchiveFile() override;

  // What made the last read fail, in words; empty while none has.
  const std::string& problem() const { return problem_; }
  const SolidLayout& layout() const { return layout_; }
  // The largest block the stream's decoder has allocated: its dictionary.
  std::size_t largestDecoderBlock() const;

 protected:
  std::uint64_t Size() const override { return layout_.zipSize(); }
  std::int64_t ReadAt(std::uint64_t offset, void* into, std::size_t size) override;

 private:
  // The decoded bytes kept behind the stream's position.
  static constexpr std::size_t kWindow = 1u << 20;
  // The most one read takes from the stream, so it always fits the window.
  static constexpr std::size_t kLookBack = kWindow / 2;
  static constexpr std::size_t kInputBlock = 64u << 10;
  struct Decoder;

  SolidArchiveFile(std::unique_ptr<host::File> section, SolidLayout layout, std::vector<SolidPart> parts,
                   ByteBuffer copyBytes, std::vector<SolidCopy> copies, ByteBuffer tail);
  // Serves a read ahead of the decoder from the copies: the bytes given, 0
  // to stop at a copy's end, nullopt when the decoder must go there.
  std::optional<std::int64_t> ReadAhead(std::uint64_t offset, char* into, std::size_t size);
  // Compares the copies the decoder has wholly passed with what it made.
  bool CheckPassedCopies();
  // Starts the decoder at the first part; StartPart at the current one.
  bool Start();
  bool StartPart();
  // Decodes until `end` bytes have come out; at each part's declared end,
  // also checks that the part ends there, and goes on with the next.
  bool DecodeTo(std::uint64_t end);
  bool EndPart();
  bool CheckPartEnds();
  // More compressed bytes when the decoder has used up the last ones.
  bool Refill();
  // Starts the stream over from its first byte, once.
  bool Rewind();
  bool Broken(std::string problem) {
    Fail(std::move(problem));
    return false;
  }
  std::int64_t Fail(std::string problem) {
    if (problem_.empty()) {
      problem_ = std::move(problem);
      if (report_) *report_ = problem_;
    }
    return -1;
  }

  std::unique_ptr<host::File> section_;
  SolidLayout layout_;
  std::vector<SolidPart> parts_;
  std::size_t part_ = 0;        // the part being decoded
  std::uint64_t partLeft_ = 0;  // its compressed bytes not yet read from the section
  bool partEnded_ = false;      // its end has been checked
  ByteBuffer copyBytes_;
  std::vector<SolidCopy> copies_;
  std::size_t nextCheck_ = 0;  // the first copy the decoder has not yet passed
  // Where the last read that stopped at a copy's end began.
  std::optional<std::uint64_t> lastStop_;
  ByteBuffer tail_;
  std::unique_ptr<Decoder> decoder_;
  ScratchBuffer window_;
  ScratchBuffer input_;
  std::uint64_t decoded_ = 0;
  bool rewound_ = false;
  std::string problem_;
  std::string* report_ = nullptr;
};

}  // namespace sfx::unzip
