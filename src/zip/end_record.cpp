/*
 * Locates the end-of-central-directory record in a buffer of archive bytes and decodes it:
 * FindEndRecord picks the last signature and passes its position to ReadEndRecord, so `at` counts
 * from the start of that buffer, not of the archive.
 */
#include "zip/end_record.h"

#include <string_view>

namespace sfx::zip {

std::optional<EndRecord> ReadEndRecord(ByteView bytes, std::size_t at) {
  // `at` is checked first because the subtraction is unsigned: past the end it would wrap to a
  // huge count and the signature read would leave the buffer.
  if (at > bytes.size() || bytes.size() - at < kEndRecordSize || text::ReadLe32(bytes, at) != kEndRecordSignature)
    return std::nullopt;
  EndRecord r;
  r.at = at;
  r.disk = text::ReadLe16(bytes, at + 4);
  r.directoryDisk = text::ReadLe16(bytes, at + 6);
  r.entriesOnDisk = text::ReadLe16(bytes, at + 8);
  r.entries = text::ReadLe16(bytes, at + 10);
  r.directorySize = text::ReadLe32(bytes, at + 12);
  r.directoryOffset = text::ReadLe32(bytes, at + 16);
  r.commentLength = text::ReadLe16(bytes, at + 20);
  r.complete = bytes.size() - at - kEndRecordSize >= r.commentLength;
  r.zip64Locator = at >= kZip64EndLocatorSize &&
                   text::ReadLe32(bytes, at - kZip64EndLocatorSize) == kZip64EndLocatorSignature;
  return r;
}

std::optional<EndRecord> FindEndRecord(ByteView tail) {
  const std::size_t at = tail.rfind(std::string_view("PK\x05\x06", 4));
  if (at == ByteView::npos) return std::nullopt;
  if (auto record = ReadEndRecord(tail, at)) return record;
  // A signature too near the end for a whole record is still the one taken.
  EndRecord cut;
  cut.at = at;
  return cut;
}

}  // namespace sfx::zip
