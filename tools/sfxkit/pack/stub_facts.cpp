/*
 * Gathers what can be told from a stub's bytes alone, or from the same bytes at the front of an
 * installer. Whatever cannot be found leaves its fact empty instead of failing.
 */
#include "stub_facts.h"

#include "package/cover_link_slot.h"
#include "package/image_reader.h"

namespace sfx::packer {
namespace {

// Stubs are well below this; a larger prefix is not one of ours.
constexpr std::uint64_t kLargestStub = 64u << 20;

}  // namespace

StubFacts ReadStubFacts(ByteView stub) {
  StubFacts facts;
  if (stub.size() >= 0x40 && stub.substr(0, 2) == "MZ") {
    const std::size_t pe = text::ReadLe32(stub, 0x3C);
    // The 6 covers the signature and the machine field; 64 bytes allow `pe` up to 58. Subtracting
    // cannot wrap, as the size is at least 0x40.
    if (pe <= stub.size() - 6 && stub.substr(pe, 4) == ByteView("PE\0\0", 4)) {
      const unsigned machine = text::ReadLe16(stub, pe + 4);
      if (machine == 0x14C) facts.arch = "x86";
      if (machine == 0x8664) facts.arch = "x64";
    }
  }
  if (const auto at = package::FindCoverLinkAddress(stub)) facts.coverLink = package::CoverLinkAt(stub, *at);
  facts.properties = ReadStubProperties(stub);
  return facts;
}

StubFacts ReadInstallerStubFacts(package::ImageSource& image, std::uint64_t packageOffset) {
  // Tested before copying, so a huge prefix is never loaded.
  if (packageOffset > kLargestStub) return {};
  const std::optional<ByteBuffer> stub = package::CopyRange(image, {0, packageOffset});
  return stub ? ReadStubFacts(*stub) : StubFacts{};
}

}  // namespace sfx::packer
