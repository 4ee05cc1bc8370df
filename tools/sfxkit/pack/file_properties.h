#pragma once
// The installer's file properties (company, product, versions, description,
// copyright) and the execution level it asks for: opt-in, and written into
// the installer's copy of the stub, whose own stay byte for byte otherwise.
#include <optional>
#include <string>

#include "build_phases.h"
#include "build_request.h"
#include "prepack_checks.h"
#include "version_resource.h"

namespace sfx::packer {

struct FileProperties {
  std::optional<VersionInfo> version;  // set when any property was given
  std::string executionLevel;          // empty: none asked for
  bool Any() const { return version || !executionLevel.empty(); }
};

// The properties `r` asks for; what is wrong with them goes to `found`.
FileProperties ReadFileProperties(const BuildRequest& r, Findings& found);

// Writes them into the stub's bytes (a copy, as the cover link is).
int PutFileProperties(const FileProperties& p, Stub* stub);

// The properties and level of a stub, as `info` shows them.
struct StubProperties {
  std::optional<VersionInfo> version;         // nullopt: no version resource
  std::optional<std::string> executionLevel;  // nullopt: no manifest; empty: none asked
};
StubProperties ReadStubProperties(ByteView stub);

}  // namespace sfx::packer
