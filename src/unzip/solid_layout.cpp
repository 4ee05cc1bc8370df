/*
 * Turns the byte tables of a solid section into checked structures, and writes the header, part
 * table and copies in the same form. The header comes first: its counts and sizes are what the
 * part table, the local header copies and the tail are then checked against, so ReadSolidLayout
 * must succeed before its result goes to the other readers. Refusals come back as words, not
 * exceptions. The dictionary functions at the end derive LZMA dictionary sizes from the number of
 * bytes to be covered.
 */
#include "unzip/solid_layout.h"

#include <algorithm>

#include "zip/end_record.h"

namespace sfx::unzip {
namespace {

constexpr std::size_t kEndRecordSize = zip::kEndRecordSize;

}  // namespace

std::optional<SolidLayout> ReadSolidLayout(ByteView header, std::uint64_t sectionSize, std::string* problem) {
  const auto refuse = [&](std::string why) -> std::optional<SolidLayout> {
    *problem = std::move(why);
    return std::nullopt;
  };
  if (header.size() >= 4 && text::ReadLe32(header, 0) == kSolidLayoutWithoutCopies)
    return refuse("it was made by an earlier packer in a solid layout this installer no longer reads; build it again");
  if (header.size() < 4) return refuse("its header is cut short");
  SolidLayout layout;
  layout.version = text::ReadLe32(header, 0);
  if (layout.version != kSolidLayoutPlainCopies && layout.version != kSolidLayoutPackedCopies)
    return refuse("its layout " + std::to_string(layout.version) + " is unknown");
  // The header's length depends on the version just accepted; this check keeps the fixed offsets
  // read below inside `header`.
  if (header.size() < layout.headerSize() || sectionSize < layout.headerSize())
    return refuse("its header is cut short");
  layout.dictionary = text::ReadLe32(header, 4);
  layout.streamedSize = text::ReadLe32(header, 8);
  layout.tailSize = text::ReadLe32(header, 12);
  layout.copiesSize = text::ReadLe32(header, 16);
  layout.partCount = text::ReadLe32(header, 20);
  if (layout.packed()) {
    layout.filter = text::ReadLe32(header, 24);
    layout.packedSize = text::ReadLe32(header, 28);
    if (layout.filter != kSolidFilterLzma2 && layout.filter != kSolidFilterX86Lzma2)
      return refuse("its filter chain " + std::to_string(layout.filter) + " is unknown");
    // The tail is never empty, so neither is its packed block.
    if (layout.packedSize == 0) return refuse("its packed local header copies and tail are empty");
  }
  if (layout.dictionary < kMinSolidDictionary || layout.dictionary > kMaxSolidDictionary)
    return refuse("its dictionary of " + std::to_string(layout.dictionary) + " bytes is outside 4 KiB to 64 MiB");
  if (layout.tailSize < kEndRecordSize || layout.tailSize > kMaxSolidTail)
    return refuse("its plain tail of " + std::to_string(layout.tailSize) + " bytes is outside 22 bytes to 64 MiB");
  if (layout.copiesSize > kMaxSolidCopies)
    return refuse("its local header copies of " + std::to_string(layout.copiesSize) + " bytes are over 64 MiB");
  if (layout.partCount > kMaxSolidParts)
    return refuse("its stream in " + std::to_string(layout.partCount) + " parts is over the limit of 64");
  // SolidArchiveFile starts no decoder without parts and indexes the part list as soon as a stream
  // byte is wanted, so the two must be zero together.
  if ((layout.partCount == 0) != (layout.streamedSize == 0)) return refuse("its stream and its sizes disagree");
  // The compressed stream is what the section holds beyond plainSize(); without this check that
  // unsigned subtraction could wrap.
  if (layout.plainSize() > sectionSize)
    return refuse("its part table, local header copies and tail run past the section");
  if (layout.zipSize() > kMaxSolidZip) return refuse("it decodes to 4 GiB or more");
  return layout;
}

ByteBuffer WriteSolidLayout(const SolidLayout& layout) {
  ByteBuffer out;
  text::AppendLe32(out, layout.version);
  text::AppendLe32(out, layout.dictionary);
  text::AppendLe32(out, layout.streamedSize);
  text::AppendLe32(out, layout.tailSize);
  text::AppendLe32(out, layout.copiesSize);
  text::AppendLe32(out, layout.partCount);
  // Six numbers make 24 bytes; a packed layout adds two more for 32, at the offsets
  // ReadSolidLayout reads.
  if (layout.packed()) {
    text::AppendLe32(out, layout.filter);
    text::AppendLe32(out, layout.packedSize);
  }
  return out;
}

// Open calls this on the first four bytes, before the version is checked; ReadSolidLayout still
// refuses an unknown one afterwards.
std::size_t SolidHeaderSizeOf(std::uint32_t version) {
  SolidLayout layout;
  layout.version = version;
  return layout.headerSize();
}

// `table` must hold partCount whole entries. Decoded sizes of 100 and 50 give starts of 0 and 100,
// and need a streamedSize of 150.
std::vector<SolidPart> ReadSolidParts(ByteView table, const SolidLayout& layout, std::uint64_t streamBytes,
                                      std::string* problem) {
  std::vector<SolidPart> parts;
  std::uint64_t decoded = 0;
  std::uint64_t compressed = 0;
  for (std::size_t i = 0; i < layout.partCount; ++i) {
    SolidPart part;
    part.decodedSize = text::ReadLe32(table, i * kSolidPartEntrySize);
    part.compressedSize = text::ReadLe32(table, i * kSolidPartEntrySize + 4);
    part.decodedStart = decoded;
    if (part.decodedSize == 0 || part.compressedSize == 0) {
      *problem = "a part of its stream is empty";
      return {};
    }
    decoded += part.decodedSize;
    compressed += part.compressedSize;
    parts.push_back(part);
  }
  // Both sums must match exactly, so the parts cover the decoded stream and its compressed bytes
  // with no gap or remainder.
  if (decoded != layout.streamedSize || compressed != streamBytes) {
    *problem = "its stream and its sizes disagree";
    return {};
  }
  return parts;
}

ByteBuffer WriteSolidParts(const std::vector<SolidPart>& parts) {
  ByteBuffer out;
  for (const SolidPart& part : parts) {
    text::AppendLe32(out, part.decodedSize);
    text::AppendLe32(out, part.compressedSize);
  }
  return out;
}

// No copies and a refusal both give an empty list, so the caller must pass an empty `problem` and
// look at it afterwards.
std::vector<SolidCopy> ReadSolidCopies(ByteView copies, const SolidLayout& layout, std::string* problem) {
  std::vector<SolidCopy> out;
  std::uint64_t previousEnd = 0;
  for (std::size_t at = 0; at < copies.size();) {
    if (copies.size() - at < kSolidCopyHeadSize) {
      *problem = "its local header copies are cut short";
      return {};
    }
    SolidCopy copy;
    copy.offset = text::ReadLe32(copies, at);
    copy.length = text::ReadLe32(copies, at + 4);
    copy.at = at + kSolidCopyHeadSize;
    // The head check above keeps copy.at within the buffer, so the subtraction cannot wrap; adding
    // the length to it instead could overflow in 32 bits.
    if (copy.length == 0 || copy.length > kMaxLocalHeader || copy.length > copies.size() - copy.at) {
      *problem = "a local header copy runs past the copies";
      return {};
    }
    // The decoder stops at streamedSize, so a copy ending beyond it would never be compared with
    // the stream.
    if (copy.end() > layout.streamedSize) {
      *problem = "a local header copy lies past the stream";
      return {};
    }
    // ReadAhead searches the copies by bisection and CheckPassedCopies walks them once, so both
    // need ascending order. Copies that touch are allowed.
    if (!out.empty() && copy.offset < previousEnd) {
      *problem = "its local header copies are out of order";
      return {};
    }
    previousEnd = copy.end();
    at = copy.at + copy.length;
    out.push_back(copy);
  }
  return out;
}

void AppendSolidCopy(ByteBuffer& out, std::uint32_t offset, ByteView header) {
  text::AppendLe32(out, offset);
  text::AppendLe32(out, static_cast<std::uint32_t>(header.size()));
  out.append(header.data(), header.size());
}

// Returns an empty string when the tail is accepted. With a zipSize of 1000 and a tail of 122
// bytes, the tail starts at 878 and the end record at 978, so a directory at 878 must be 100 bytes
// long.
std::string CheckSolidTail(ByteView tail, std::uint64_t zipSize) {
  // The packer writes no archive comment: the end record is the last bytes.
  if (tail.size() < kEndRecordSize || tail.size() > zipSize) return "its tail cannot hold an end record";
  const auto record = zip::ReadEndRecord(tail, tail.size() - kEndRecordSize);
  if (!record) return "its tail does not end with an end record";
  const std::uint64_t directorySize = record->directorySize;
  const std::uint64_t directoryOffset = record->directoryOffset;
  const std::uint64_t tailStart = zipSize - tail.size();
  if (directoryOffset < tailStart) return "its central directory starts inside the stream";
  if (directoryOffset + directorySize != zipSize - kEndRecordSize)
    return "its central directory and end record disagree about where they lie";
  return {};
}

// Doubles from the minimum until `size` fits or the maximum is reached: 5 MiB gives 8 MiB, and an
// exact power of two within the limits stays as it is.
std::uint32_t SolidDictionaryFor(std::uint64_t size) {
  std::uint64_t dictionary = kMinSolidDictionary;
  while (dictionary < size && dictionary < kMaxSolidDictionary) dictionary <<= 1;
  return static_cast<std::uint32_t>(dictionary);
}

std::uint32_t SolidPackedDictionary(std::uint64_t size) {
  return SolidDecoderDictionary(4u << 20, size);
}

// Each part starts a fresh decoder, so no match reaches back further than the part's own size. A
// declared 64 MiB with a 300 KiB part needs only 300 KiB; a part of 100 bytes still gets the
// minimum.
std::uint32_t SolidDecoderDictionary(std::uint32_t declared, std::uint64_t size) {
  const std::uint64_t reach = std::min<std::uint64_t>(declared, size);
  return static_cast<std::uint32_t>(std::max<std::uint64_t>(kMinSolidDictionary, reach));
}

}  // namespace sfx::unzip
