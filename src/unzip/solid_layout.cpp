#include "unzip/solid_layout.h"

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
  if (header.size() < kSolidHeaderSize || sectionSize < kSolidHeaderSize) return refuse("its header is cut short");
  SolidLayout layout;
  layout.codec = text::ReadLe32(header, 0);
  layout.dictionary = text::ReadLe32(header, 4);
  layout.streamedSize = text::ReadLe32(header, 8);
  layout.tailSize = text::ReadLe32(header, 12);
  if (layout.codec != kSolidCodecLzma2) return refuse("its codec " + std::to_string(layout.codec) + " is unknown");
  if (layout.dictionary < kMinSolidDictionary || layout.dictionary > kMaxSolidDictionary)
    return refuse("its dictionary of " + std::to_string(layout.dictionary) + " bytes is outside 4 KiB to 64 MiB");
  if (layout.tailSize < kEndRecordSize || layout.tailSize > kMaxSolidTail)
    return refuse("its plain tail of " + std::to_string(layout.tailSize) + " bytes is outside 22 bytes to 64 MiB");
  if (layout.tailSize > sectionSize - kSolidHeaderSize) return refuse("its plain tail runs past the section");
  if (layout.zipSize() > kMaxSolidZip) return refuse("it decodes to 4 GiB or more");
  const std::uint64_t streamBytes = sectionSize - kSolidHeaderSize - layout.tailSize;
  if ((layout.streamedSize == 0) != (streamBytes == 0)) return refuse("its stream and its sizes disagree");
  return layout;
}

ByteBuffer WriteSolidLayout(const SolidLayout& layout) {
  ByteBuffer out;
  text::AppendLe32(out, layout.codec);
  text::AppendLe32(out, layout.dictionary);
  text::AppendLe32(out, layout.streamedSize);
  text::AppendLe32(out, layout.tailSize);
  return out;
}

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

std::uint32_t SolidDictionaryFor(std::uint64_t size) {
  std::uint64_t dictionary = kMinSolidDictionary;
  while (dictionary < size && dictionary < kMaxSolidDictionary) dictionary <<= 1;
  return static_cast<std::uint32_t>(dictionary);
}

}  // namespace sfx::unzip
