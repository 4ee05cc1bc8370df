/*
 * Locates the marked slot in an executable's bytes, then reads or overwrites the address behind
 * the marker in place, so the executable's size never changes.
 */
#include "package/cover_link_slot.h"

#include <algorithm>

namespace sfx::package {

std::optional<std::size_t> FindCoverLinkAddress(ByteView executable) {
  const std::size_t first = executable.find(kCoverLinkMarker);
  if (first == ByteView::npos) return std::nullopt;
  if (executable.find(kCoverLinkMarker, first + 1) != ByteView::npos) return std::nullopt;
  const std::size_t at = first + kCoverLinkMarker.size();
  // The marker was found whole, so this subtraction cannot wrap.
  if (executable.size() - at < kCoverLinkCapacity) return std::nullopt;
  return at;
}

AnsiText CoverLinkAt(ByteView executable, std::size_t at) {
  const ByteView room = executable.substr(at, kCoverLinkCapacity);
  // Without a zero byte, find gives npos and the minimum takes the whole room.
  return AnsiText(room.substr(0, std::min(room.find('\0'), room.size())));
}

bool FillCoverLink(ByteBuffer& executable, std::size_t at, std::string_view address) {
  // An address of 1023 bytes still fits, leaving one for the zero.
  if (address.size() >= kCoverLinkCapacity || at > executable.size() ||
      executable.size() - at < kCoverLinkCapacity)
    return false;
  std::fill_n(executable.begin() + static_cast<std::ptrdiff_t>(at), kCoverLinkCapacity, '\0');
  std::copy(address.begin(), address.end(), executable.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

}  // namespace sfx::package
