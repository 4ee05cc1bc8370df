#include "app/cover_link.h"

#include "package/cover_link_slot.h"

namespace sfx::app {
namespace {

// Each installer's copy of this slot is filled by the packer; the build's
// address is what a stub used as it is opens.
constinit const package::CoverLinkSlot kSlot = package::MakeCoverLinkSlot(SFXKIT_DEFAULT_COVER_LINK);

}  // namespace

const AnsiText& CoverWebAddress() {
  static const AnsiText address = [] {
    // Read through volatile: the compiler must not fold in the build's
    // address, the file's bytes are what counts.
    const volatile char* room = kSlot.data() + package::kCoverLinkMarker.size();
    AnsiText a;
    for (std::size_t i = 0; i + 1 < package::kCoverLinkCapacity && room[i] != '\0'; ++i) a.push_back(room[i]);
    return a;
  }();
  return address;
}

}  // namespace sfx::app
