#pragma once
// The fixed numbers of the ZIP format that more than one reader or writer
// here needs.
#include <cstddef>
#include <cstdint>

namespace sfx::zip {

inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
inline constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50;
inline constexpr std::uint32_t kEndRecordSignature = 0x06054B50;
inline constexpr std::uint32_t kZip64EndLocatorSignature = 0x07064B50;

inline constexpr std::size_t kLocalHeaderSize = 30;
inline constexpr std::size_t kEndRecordSize = 22;
inline constexpr std::size_t kZip64EndLocatorSize = 20;
inline constexpr std::size_t kMaxCommentSize = 0xFFFF;

// General-purpose flags.
inline constexpr std::uint16_t kFlagEncrypted = 1u << 0;
inline constexpr std::uint16_t kFlagDataDescriptor = 1u << 3;
inline constexpr std::uint16_t kFlagUtf8Name = 1u << 11;

// Compression methods the installer reads.
inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflated = 8;
inline constexpr bool IsReadableMethod(unsigned method) { return method == kMethodStored || method == kMethodDeflated; }

// Extra-field block IDs.
inline constexpr std::uint16_t kExtraZip64 = 0x0001;
inline constexpr std::uint16_t kExtraExtendedTimestamp = 0x5455;  // "UT"

// Sizes and offsets of the classic format are 32-bit; this value in one of
// them means "see the ZIP64 block".
inline constexpr std::uint32_t kZip64Marker = 0xFFFFFFFFu;

}  // namespace sfx::zip
