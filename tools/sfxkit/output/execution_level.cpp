/*
 * Puts a requested execution level into a stub and reads one back from a finished image. Filling
 * searches the raw bytes for the marked comment and needs no PE parsing, while reading goes
 * through the manifest resource.
 */
#include "execution_level.h"

#include "pe_resources.h"

namespace sfx::packer {

std::string ExecutionLevelElement(std::string_view level) {
  return "<trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\"><security><requestedPrivileges>"
         "<requestedExecutionLevel level=\"" +
         std::string(level) + "\" uiAccess=\"false\"/></requestedPrivileges></security></trustInfo>";
}

bool FillExecutionLevel(ByteBuffer& stub, std::string_view level, std::string* error) {
  const std::size_t at = stub.find(kExecutionLevelSlotMarker);
  const std::size_t end = at == ByteBuffer::npos ? at : stub.find("-->", at);
  // A second marker is refused, since nothing tells which of the two is the real slot.
  if (at == ByteBuffer::npos || end == ByteBuffer::npos ||
      stub.find(kExecutionLevelSlotMarker, at + 1) != ByteBuffer::npos) {
    *error = "the stub has no place in its manifest for an execution level (it is older than this packer, or not "
             "sfxkit's); use this packer's stub, or build without --execution-level";
    return false;
  }
  // The 3 is the length of "-->", so the slot runs from the comment's first byte through its last.
  const std::size_t slot = end + 3 - at;
  const std::string element = ExecutionLevelElement(level);
  if (element.size() > slot) {
    *error = "the stub's manifest has room for " + std::to_string(slot) + " bytes; the execution level needs " +
             std::to_string(element.size());
    return false;
  }
  // Blanks fill the difference: an element of 200 bytes in a slot of 260 is followed by 60.
  stub.replace(at, slot, element + std::string(slot - element.size(), ' '));
  return true;
}

std::optional<std::string> ExecutionLevelOf(ByteView stub) {
  const auto manifest = FindResource(stub, kResourceManifest, 1);
  if (!manifest) return std::nullopt;
  const ByteView text = stub.substr(manifest->offset, manifest->size);
  constexpr std::string_view kLevel = "<requestedExecutionLevel level=\"";
  const std::size_t at = text.find(kLevel);
  if (at == ByteView::npos) return std::string();
  const std::size_t from = at + kLevel.size();
  const std::size_t to = text.find('"', from);
  // A level with no closing quote reads as empty, like a manifest that asks for none.
  return std::string(text.substr(from, to == ByteView::npos ? 0 : to - from));
}

}  // namespace sfx::packer
