/*
 * Turns entry specs into the bytes of a ZIP archive. BuildZip walks the entries once, growing two
 * strings side by side: the local headers with their data, and the central records that point back
 * at them; at the end it joins the two and closes them with the end record. Damage asked for in a
 * spec changes only header numbers, while the name and data bytes stay as given. The remaining
 * functions make specs for BuildZip, extra blocks for a spec's extra fields, or a deflate stream
 * that never ends.
 */
#include "support/zip_builder.h"

#include <zlib.h>

#include <algorithm>

#include "text/byte_buffer.h"

namespace sfx::testing {
namespace {

// Takes 32 bits so that sizes and sums need no cast at each call; only the low 16 bits are
// written, so 0x10002 goes out as 2.
void Le16(std::string& out, std::uint32_t v) { text::AppendLe16(out, static_cast<std::uint16_t>(v)); }
void Le32(std::string& out, std::uint32_t v) { text::AppendLe32(out, v); }

std::string RawDeflate(const std::string& data) {
  z_stream z{};
  // Negative window bits make zlib write raw deflate, without its own header and checksum, which
  // is the form ZIP entries hold.
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives room for the whole result, so one call with Z_FINISH is enough and no
  // output loop is needed.
  std::string out(deflateBound(&z, data.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

std::string BuildZip(const std::vector<ZipEntrySpec>& entries) {
  std::string zip;
  std::string central;
  for (const ZipEntrySpec& e : entries) {
    // Taken before the local header is appended, so it points at the signature. After a first
    // entry "a.txt" with 3 stored bytes and no extra field, the second starts at 30 + 5 + 3 = 38.
    const std::uint32_t offset = static_cast<std::uint32_t>(zip.size());
    std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    // XOR with a non-zero constant can never give back the same number, so the CRC is wrong
    // whatever the data.
    if (e.corruptCrc) crc ^= 0x5A5A5A5A;
    const std::string stored = e.method == 8 ? RawDeflate(e.data) : e.data;
    const std::uint16_t version = e.method == 8 ? 20 : 10;
    const auto size = static_cast<std::uint32_t>(e.claimedSize != 0 ? e.claimedSize : e.data.size());

    // From the version needed to the sizes, both records hold the same.
    const auto shared = [&](std::string& out) {
      Le16(out, version);
      Le16(out, e.flags);
      Le16(out, e.method);
      Le16(out, e.dosTime);
      Le16(out, e.dosDate);
      Le32(out, crc);
      Le32(out, static_cast<std::uint32_t>(stored.size()));
      Le32(out, size);
    };

    Le32(zip, 0x04034B50);
    shared(zip);
    // Only the length changes, not the name: a reader that believes it takes one byte of the extra
    // field or data as name. The central record keeps the true length.
    Le16(zip, static_cast<std::uint32_t>(e.name.size() + (e.localNameLengthOff ? 1 : 0)));
    Le16(zip, static_cast<std::uint32_t>(e.localExtra.size()));
    zip += e.name;
    zip += e.localExtra;
    zip += stored;

    Le32(central, 0x02014B50);
    Le16(central, 0x031E);  // made by Unix, 3.0
    shared(central);
    Le16(central, static_cast<std::uint32_t>(e.name.size()));
    Le16(central, static_cast<std::uint32_t>(e.centralExtra.size()));
    Le16(central, 0);  // comment
    Le16(central, 0);  // disk
    Le16(central, 0);  // internal attributes
    Le32(central, e.externalAttributes);
    Le32(central, offset);
    central += e.name;
    central += e.centralExtra;
  }
  // Must be read before the central directory is appended, while the size is still that of the
  // local part alone.
  const std::uint32_t centralOffset = static_cast<std::uint32_t>(zip.size());
  zip += central;
  Le32(zip, 0x06054B50);
  Le16(zip, 0);
  Le16(zip, 0);
  Le16(zip, static_cast<std::uint32_t>(entries.size()));
  Le16(zip, static_cast<std::uint32_t>(entries.size()));
  Le32(zip, static_cast<std::uint32_t>(central.size()));
  Le32(zip, centralOffset);
  Le16(zip, 0);
  return zip;
}

ZipEntrySpec FileEntry(const std::string& name, const std::string& data, std::uint16_t method) {
  ZipEntrySpec e;
  e.name = name;
  e.data = data;
  e.method = method;
  return e;
}

ZipEntrySpec FolderEntry(const std::string& name, std::uint32_t externalAttributes) {
  ZipEntrySpec e;
  e.name = name;
  e.method = 0;
  e.externalAttributes = externalAttributes;
  return e;
}

// The flags are not checked against the number of times, so a test can make them disagree. Two
// times give 1 + 8 data bytes, 13 with the block's header.
std::string UtBlock(std::uint8_t flags, const std::vector<std::int32_t>& times) {
  std::string data(1, static_cast<char>(flags));
  for (const std::int32_t t : times) Le32(data, static_cast<std::uint32_t>(t));
  return ExtraBlock('U', 'T', data);
}

std::string ExtraBlock(char id0, char id1, const std::string& data) {
  std::string block{id0, id1};
  Le16(block, static_cast<std::uint32_t>(data.size()));
  return block + data;
}

std::string RawDeflateWithoutEnd(const std::string& data) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_SYNC_FLUSH);  // every byte out, but no final block
  // The flush leaves the stream open, so the length is what was used of the buffer.
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

std::vector<ZipEntrySpec> EntriesFromText(std::string_view text, std::size_t most) {
  std::vector<ZipEntrySpec> entries;
  std::size_t at = 0;
  while (at < text.size() && entries.size() < most) {
    // Without a further '#', find gives npos and min turns it into the text's end. "a|x##b" gives
    // three entries, the middle one with an empty name; a '#' at the very end adds none.
    const std::size_t end = std::min(text.find('#', at), text.size());
    const std::string_view piece = text.substr(at, end - at);
    const std::size_t bar = piece.find('|');
    ZipEntrySpec e;
    e.name = std::string(piece.substr(0, bar));
    if (bar != std::string_view::npos) e.data = std::string(piece.substr(bar + 1));
    entries.push_back(std::move(e));
    at = end + 1;
  }
  return entries;
}

}  // namespace sfx::testing
