#pragma once
// The publisher's web page, opened by a click on the installer's cover: it
// is written into the installer's copy of the stub (see
// package/cover_link_slot.h), so the package keeps its layout.
#include <optional>

#include "build_phases.h"
#include "build_request.h"
#include "prepack_checks.h"
#include "text/ansi_text.h"

namespace sfx::packer {

// The --cover-link given, in code page 936, checked as the installer will
// open it; nullopt when none was given or it is refused (then in `found`).
std::optional<AnsiText> ReadCoverLink(const BuildRequest& r, Findings& found);

// Writes `link` into the stub's slot; the stub's bytes then are a filled
// copy. Refuses (and gives its exit code) a stub without the slot.
int PutCoverLink(const AnsiText& link, Stub* stub);

}  // namespace sfx::packer
