/*
 * Turns a finished ZIP into a solid section: header, part table, copies of local headers joined
 * with the ZIP's tail, then the stream of what lies before the tail. The streamed bytes are
 * encoded in separate parts; the copies and tail are packed together, or left plain in the earlier
 * layout. Sizes are first taken from the real data, and the overrides in SolidParts act at set
 * points along the way, so a header can disagree with the bytes behind it.
 */
#include "support/solid_builder.h"

#include <lzma.h>

#include <algorithm>
#include <vector>

#include "text/byte_buffer.h"
#include "unzip/solid_layout.h"
#include "unzip/solid_lzma.h"

namespace sfx::testing {
namespace {

// One encoder for every section made on a thread: set up again for each
// stream, its tables are reused rather than allocated and cleared anew,
// which is most of the cost of a fuzz input that makes a section.
struct Encoder {
  lzma_stream stream = LZMA_STREAM_INIT;
  ~Encoder() { lzma_end(&stream); }
};

// The raw encoder writes no header, so a decoder must be told the dictionary and filter; any
// failure here gives an empty string.
std::string EncodeLzma2(const std::string& data, std::uint32_t dictionary, std::uint32_t filter = 0) {
  lzma_options_lzma options{};
  lzma_lzma_preset(&options, 6);
  options.dict_size = dictionary;
  lzma_filter filters[3];
  if (!unzip::SolidFilterChain(filter, &options, filters)) return {};
  thread_local Encoder encoder;
  lzma_stream& s = encoder.stream;
  if (lzma_raw_encoder(&s, filters) != LZMA_OK) return {};
  // Leaves room for data that does not shrink: 1000 bytes get 1000 + 500 + 4096 = 5596. Filling it
  // before LZMA_STREAM_END counts as failure.
  std::string out(data.size() + data.size() / 2 + 4096, '\0');
  s.next_in = reinterpret_cast<const std::uint8_t*>(data.data());
  s.avail_in = data.size();
  s.next_out = reinterpret_cast<std::uint8_t*>(out.data());
  s.avail_out = out.size();
  lzma_ret ret = LZMA_OK;
  while (ret == LZMA_OK && s.avail_out != 0) ret = lzma_code(&s, LZMA_FINISH);
  if (ret != LZMA_STREAM_END) return {};
  out.resize(out.size() - s.avail_out);
  return out;
}

// The copy records of the local headers before `streamed`, in the ZIP's order.
std::string Copies(const std::string& zip, std::size_t directory, std::size_t directoryEnd, std::size_t streamed) {
  std::vector<std::size_t> locals;
  for (std::size_t at = directory; at + 46 <= directoryEnd;) {
    locals.push_back(text::ReadLe32(zip, at + 42));
    at += 46 + text::ReadLe16(zip, at + 28) + text::ReadLe16(zip, at + 30) + text::ReadLe16(zip, at + 32);
  }
  std::sort(locals.begin(), locals.end());
  std::string out;
  for (std::size_t local : locals) {
    // A header whose 30 fixed bytes pass the streamed part is left out, and a longer one is
    // clipped: at offset 100 with a 10-byte name and 135 bytes streamed, 35 of its 40 bytes are
    // copied.
    if (local + 30 > streamed) continue;
    const std::size_t length =
        std::min<std::size_t>(30 + text::ReadLe16(zip, local + 26) + text::ReadLe16(zip, local + 28), streamed - local);
    unzip::AppendSolidCopy(out, static_cast<std::uint32_t>(local), ByteView(zip).substr(local, length));
  }
  return out;
}

}  // namespace

std::string BuildSolidSection(const std::string& zip, const SolidParts& parts) {
  const std::size_t end = zip.rfind("PK\x05\x06");
  // The end record must be the last 22 bytes, so a ZIP with an archive comment is refused.
  if (end == std::string::npos || end + 22 != zip.size()) return {};
  const std::uint32_t directory = text::ReadLe32(zip, end + 16);
  // By default the tail holds at least the central directory and all after it; a ZIP no larger
  // than kMinSolidTail is all tail.
  const std::size_t tail = parts.tailSize.value_or(static_cast<std::uint32_t>(std::max<std::size_t>(
      zip.size() - directory, std::min<std::size_t>(zip.size(), unzip::kMinSolidTail))));
  const std::size_t streamed = zip.size() - tail;
  std::string decoded = zip.substr(0, streamed - std::min(parts.decodedShort, streamed)) + parts.decodedExtra;
  unzip::SolidLayout layout;
  layout.version = parts.version;
  layout.dictionary = unzip::SolidDictionaryFor(decoded.size());
  layout.streamedSize = parts.claimedStreamedSize.value_or(static_cast<std::uint32_t>(streamed));
  layout.tailSize = static_cast<std::uint32_t>(tail);
  // Each part encoded on its own; the table gives the sizes the header
  // claims, so a stream that decodes to more or less shows in the last part.
  const std::size_t count = decoded.empty() ? 0 : std::max<std::size_t>(1, parts.partCount);
  // Rounded up: 5 bytes in 4 parts give pieces of 2, 2, 1 and 0. The last would start at 6, past
  // the end, where substr throws without the min below.
  const std::size_t pieceSize = count == 0 ? 0 : (decoded.size() + count - 1) / count;
  std::string stream;
  std::vector<unzip::SolidPart> table;
  std::uint64_t claimed = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string piece = decoded.substr(std::min(decoded.size(), i * pieceSize), pieceSize);
    std::string encoded = EncodeLzma2(piece, layout.dictionary, parts.filter);
    unzip::SolidPart part;
    // With 10 bytes streamed, decodedShort 2 and two parts, both pieces hold 4 bytes, but the last
    // claims 10 - 4 = 6.
    part.decodedSize = static_cast<std::uint32_t>(i + 1 < count ? piece.size() : layout.streamedSize - claimed);
    if (i + 1 == count) {
      encoded.resize(encoded.size() - std::min(parts.cutStream, encoded.size()));
      encoded += parts.afterStream;
    }
    part.compressedSize = static_cast<std::uint32_t>(encoded.size());
    claimed += part.decodedSize;
    stream += encoded;
    table.push_back(part);
  }
  // Set only after encoding, so the stream keeps the dictionary it was really made with.
  if (parts.claimedDictionary != 0) layout.dictionary = parts.claimedDictionary;
  std::string partTable = unzip::WriteSolidParts(table);
  if (parts.changePartTable) parts.changePartTable(partTable);
  layout.partCount = static_cast<std::uint32_t>(partTable.size() / unzip::kSolidPartEntrySize);
  std::string copies = Copies(zip, directory, end, streamed);
  if (parts.changeCopies) parts.changeCopies(copies);
  layout.copiesSize = parts.claimedCopiesSize.value_or(static_cast<std::uint32_t>(copies.size()));
  layout.filter = parts.claimedFilter.value_or(parts.filter);
  std::string held = copies + zip.substr(streamed);
  if (layout.version == unzip::kSolidLayoutPlainCopies)
    return unzip::WriteSolidLayout(layout) + partTable + held + stream;
  // Changed before packing, so the packed data decodes in full but to another length than
  // copiesSize and tailSize add up to.
  held = held.substr(0, held.size() - std::min(parts.packedShort, held.size())) + parts.packedExtra;
  std::string packed = EncodeLzma2(held, unzip::SolidPackedDictionary(held.size()));
  if (parts.changePacked) parts.changePacked(packed);
  layout.packedSize = static_cast<std::uint32_t>(packed.size());
  return unzip::WriteSolidLayout(layout) + partTable + packed + stream;
}

}  // namespace sfx::testing
