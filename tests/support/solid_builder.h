#pragma once
// Solid sections for tests, made in memory from a ZIP, with control over
// what a hostile package could get wrong: the header's numbers, where the
// plain tail begins, the local header copies, and what the stream really
// decodes to.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sfx::testing {

struct SolidParts {
  // 3 packs the copies and the tail in a block of their own; 2 keeps them
  // plain, as installers built before did.
  std::uint32_t version = 3;
  // The filter chain the stream is encoded with, and the one the header
  // names; unset: the same.
  std::uint32_t filter = 0;
  std::optional<std::uint32_t> claimedFilter;
  // Changes the packed block of copies and tail (cut it, change a byte);
  // bytes it decodes to after the copies and tail, or ones it leaves out.
  std::function<void(std::string&)> changePacked;
  std::string packedExtra;
  std::size_t packedShort = 0;
  // The dictionary the header claims; 0: the one the stream was made with.
  std::uint32_t claimedDictionary = 0;
  // Where the plain tail begins, counted from the ZIP's end; unset: as the
  // packer splits (the central directory, and at least the last 64 KiB).
  std::optional<std::uint32_t> tailSize;
  // The header's stream size; unset: the true one.
  std::optional<std::uint32_t> claimedStreamedSize;
  // The stream's parts (the ZIP bytes split evenly), and a change to their
  // table (decoded size, compressed size, one after another).
  std::size_t partCount = 1;
  std::function<void(std::string&)> changePartTable;
  // Changes the copy records (offset, length, bytes, one after another)
  // before the header counts them; the header's count of their bytes.
  std::function<void(std::string&)> changeCopies;
  std::optional<std::uint32_t> claimedCopiesSize;
  // Bytes the stream decodes to after the ZIP's own, or ZIP bytes it leaves out.
  std::string decodedExtra;
  std::size_t decodedShort = 0;
  // Compressed bytes cut from the last part's end, and bytes added after it.
  std::size_t cutStream = 0;
  std::string afterStream;
};

// The section for `zip` (a ZIP with no comment); empty when `zip` has no
// end record at its end or the encoder fails.
std::string BuildSolidSection(const std::string& zip, const SolidParts& parts = {});

}  // namespace sfx::testing
