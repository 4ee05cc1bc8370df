#pragma once
// The version resource Windows shows as an executable's properties (and in
// its elevation prompt): read, and filled in place. The stub is built with
// a value of generous room for each string, so the packer changes values
// without moving a byte of the resource.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text/byte_buffer.h"

namespace sfx::packer {

using VersionNumber = std::array<std::uint16_t, 4>;

struct VersionInfo {
  VersionNumber fileVersion{};
  VersionNumber productVersion{};
  // Key (CompanyName, ProductVersion, ...) and value as UTF-8, in the
  // order of the resource's first string table.
  std::vector<std::pair<std::string, std::string>> strings;
};

// The resource's fixed versions and strings; nullopt when the bytes are no
// version resource.
std::optional<VersionInfo> ReadVersionInfo(ByteView resource);

// Writes `info` over the resource at `offset` (`size` bytes) of `image`:
// its versions, and each of its strings into the string of the same key,
// which must be there with room for it. False, with the reason, otherwise;
// `image` is then unchanged.
bool FillVersionInfo(ByteBuffer& image, std::size_t offset, std::size_t size, const VersionInfo& info,
                     std::string* error);

// "1.2.3" as 1.2.3.0: one to four numbers of 0-65535 separated by dots,
// then, with `trailing`, anything after a blank or a '-' ("2.1 beta",
// "3.0-rc1"); nullopt when the text does not start so.
std::optional<VersionNumber> ParseVersionNumber(const std::string& text, bool trailing);

}  // namespace sfx::packer
