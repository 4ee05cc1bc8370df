/*
 * Takes the cover's web address from the request to the stub in two steps. ReadCoverLink collects
 * refusals in `found`, so they can be reported with others, while PutCoverLink refuses a stub
 * without the slot at once by exit code.
 */
#include "cover_link.h"

#include "console.h"
#include "package/cover_link_slot.h"
#include "text_input.h"
#include "web_address.h"

namespace sfx::packer {

std::optional<AnsiText> ReadCoverLink(const BuildRequest& r, Findings& found) {
  if (!r.Has("cover-link")) return std::nullopt;
  const std::string given = r.Get("cover-link");
  if (!IsWebAddress(given)) {
    found.errors.push_back("--cover-link '" + given +
                           "' is not a web address: give one starting with http:// or https://, without blanks");
    return std::nullopt;
  }
  auto link = TextFromOption("--cover-link", given, &found.errors);
  // A link of exactly kCoverLinkCapacity bytes is refused too, which is why the message names one
  // less.
  if (link && link->size() >= package::kCoverLinkCapacity) {
    found.errors.push_back("--cover-link is " + std::to_string(link->size()) + " bytes long; the installer has room for " +
                           std::to_string(package::kCoverLinkCapacity - 1));
    return std::nullopt;
  }
  return link;
}

int PutCoverLink(const AnsiText& link, Stub* stub) {
  const auto at = package::FindCoverLinkAddress(stub->bytes);
  if (!at)
    return Refuse("the stub has no place for the cover's web address (it is older than this packer, or not "
                  "sfxkit's); use this packer's stub, or build without --cover-link");
  // The offset found in the old bytes holds for this identical copy, even when `bytes` already
  // views `filled`.
  stub->filled = ByteBuffer(stub->bytes);
  package::FillCoverLink(stub->filled, *at, link);
  stub->bytes = stub->filled;
  return kExitOk;
}

}  // namespace sfx::packer
