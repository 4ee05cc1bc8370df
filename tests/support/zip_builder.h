#pragma once
// Writes small ZIP archives in memory for tests, with control over the
// details that extraction cares about: methods, flags, attributes, times,
// local extra fields and deliberate damage.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sfx::testing {

struct ZipEntrySpec {
  std::string name;
  std::string data;
  // 0 stored, 8 deflated; any other value is written as given, with the
  // data stored as it is.
  std::uint16_t method = 8;
  std::uint16_t flags = 0;
  // External attributes; the default is a Unix file with mode 0644.
  std::uint32_t externalAttributes = 0x81A40000;
  std::uint16_t dosDate = (30 << 9) | (5 << 5) | 1;  // 2010-05-01
  std::uint16_t dosTime = 12 << 11;                   // 12:00:00
  std::string localExtra;
  std::string centralExtra;
  // Damage: written in the headers in place of the real CRC-32.
  bool corruptCrc = false;
  // Damage: the uncompressed size both headers claim, when not 0.
  std::uint32_t claimedSize = 0;
  // Damage: the local header disagrees with the central record's name length.
  bool localNameLengthOff = false;
};

// The archive bytes: local headers with data, the central directory and its
// end record, in entry order.
std::string BuildZip(const std::vector<ZipEntrySpec>& entries);

// Entries spelt out in a fuzzer's input: "name|data" pieces separated by
// '#', at most `most` of them, with each entry's other fields at their
// defaults for the caller to vary.
std::vector<ZipEntrySpec> EntriesFromText(std::string_view text, std::size_t most);

// A file entry with the given data and method, every other field at its default.
ZipEntrySpec FileEntry(const std::string& name, const std::string& data, std::uint16_t method = 8);

// A folder entry as archivers write it: name ending in "/", no data.
ZipEntrySpec FolderEntry(const std::string& name, std::uint32_t externalAttributes = 0x41ED0010);

// An extended-timestamp ("UT") block with the given flags and times.
std::string UtBlock(std::uint8_t flags, const std::vector<std::int32_t>& times);

// Any other extra block.
std::string ExtraBlock(char id0, char id1, const std::string& data);

// Raw deflate data without its final block: every byte is there, the
// stream never ends.
std::string RawDeflateWithoutEnd(const std::string& data);

}  // namespace sfx::testing
