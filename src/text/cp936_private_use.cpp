/*
 * Converts between two-byte code page 936 pairs and private-use code points by arithmetic, with a
 * small run table for the irregular slots. The code points form four adjacent blocks: three
 * regular row blocks, then the table's runs laid end to end. Both functions rely on the same
 * constants and run order, so a change to either must keep them exact inverses. A nullopt result
 * means the input belongs to none of these blocks.
 */
#include "text/cp936_private_use.h"

#include <array>
#include <cstdint>

namespace sfx::text {
namespace {

// Each block starts where the previous one ends: 0xE000 + 6 * 94 = 0xE234, + 7 * 94 = 0xE4C6, + 7
// * 96 = 0xE766.
constexpr char32_t kFirstUserRow = 0xE000;    // AAA1-AFFE, 6 rows of 94
constexpr char32_t kSecondUserRow = 0xE234;   // F8A1-FEFE, 7 rows of 94
constexpr char32_t kThirdUserRow = 0xE4C6;    // A140-A7A0, 7 rows of 96 (no 0x7F)
constexpr char32_t kEmptySlots = 0xE766;      // the runs below, in order
constexpr char32_t kLastPrivateUse = 0xE864;

// GBK's empty slots in the symbol rows and after its last ideographs, as
// Windows numbers them: runs of consecutive pairs, taken in this order.
struct Run {
  std::uint16_t first;
  std::uint8_t count;
};
// The counts add up to 255, exactly filling 0xE766-0xE864. Reordering or resizing a run shifts the
// code points of every run after it.
constexpr std::array<Run, 27> kEmptySlotRuns = {{
    {0xA2AB, 6}, {0xA2E3, 2}, {0xA2EF, 2},  {0xA2FD, 2},  {0xA4F4, 11}, {0xA5F7, 8}, {0xA6B9, 8},
    {0xA6D9, 7}, {0xA6EC, 2}, {0xA6F3, 1},  {0xA6F6, 9},  {0xA7C2, 15}, {0xA7F2, 13}, {0xA896, 11},
    {0xA8BC, 1}, {0xA8BF, 1}, {0xA8C1, 4},  {0xA8EA, 21}, {0xA958, 1},  {0xA95B, 1}, {0xA95D, 3},
    {0xA989, 13}, {0xA997, 13}, {0xA9F0, 15}, {0xD7FA, 5}, {0xFE50, 47}, {0xFE80, 33},
}};

bool IsRowTrail(unsigned char trail) { return trail >= 0xA1 && trail <= 0xFE; }

}  // namespace

std::optional<char32_t> PrivateUseOfPair(unsigned char lead, unsigned char trail) {
  if (lead >= 0xAA && lead <= 0xAF && IsRowTrail(trail))
    return kFirstUserRow + (lead - 0xAA) * 94 + (trail - 0xA1);
  if (lead >= 0xF8 && lead <= 0xFE && IsRowTrail(trail))
    return kSecondUserRow + (lead - 0xF8) * 94 + (trail - 0xA1);
  // Trails above 0x7F move down one to close the gap: A17E gives index 62 and A180 gives 63.
  if (lead >= 0xA1 && lead <= 0xA7 && trail >= 0x40 && trail <= 0xA0 && trail != 0x7F)
    return kThirdUserRow + (lead - 0xA1) * 96 + (trail - 0x40) - (trail > 0x7F ? 1 : 0);
  const auto pair = static_cast<std::uint16_t>(lead << 8 | trail);
  // c is the code point of the current run's first pair. A2E3 skips the first run's 6 slots and
  // becomes 0xE76C.
  char32_t c = kEmptySlots;
  for (const Run& run : kEmptySlotRuns) {
    if (pair >= run.first && pair < run.first + run.count) return c + (pair - run.first);
    c += run.count;
  }
  return std::nullopt;
}

std::optional<std::string> PairOfPrivateUse(char32_t c) {
  const auto pair = [](unsigned lead, unsigned trail) {
    return std::string{static_cast<char>(lead), static_cast<char>(trail)};
  };
  if (c < kFirstUserRow || c > kLastPrivateUse) return std::nullopt;
  // The quotient selects the row and the remainder the trail.
  if (c < kSecondUserRow) return pair(0xAA + (c - kFirstUserRow) / 94, 0xA1 + (c - kFirstUserRow) % 94);
  if (c < kThirdUserRow) return pair(0xF8 + (c - kSecondUserRow) / 94, 0xA1 + (c - kSecondUserRow) % 94);
  if (c < kEmptySlots) {
    const unsigned at = (c - kThirdUserRow) % 96;
    // Index 0x3F would land on 0x7F, so from there on the trail is one higher, undoing the
    // subtraction in PrivateUseOfPair.
    return pair(0xA1 + (c - kThirdUserRow) / 96, 0x40 + at + (at >= 0x3F ? 1 : 0));
  }
  char32_t first = kEmptySlots;
  for (const Run& run : kEmptySlotRuns) {
    if (c < first + run.count) {
      const unsigned at = run.first + (c - first);
      return pair(at >> 8, at & 0xFF);
    }
    first += run.count;
  }
  return std::nullopt;
}

}  // namespace sfx::text
