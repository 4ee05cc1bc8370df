#pragma once
// Windows file attribute bits: what the file-system seam reads and sets,
// and what a ZIP entry's external attributes hold in their low byte.
#include <cstdint>

namespace sfx::host {

inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrSystem = 0x04;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;
inline constexpr std::uint32_t kAttrNormal = 0x80;

}  // namespace sfx::host
