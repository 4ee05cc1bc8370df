/*
 * Turns the property options into version strings, version numbers and an execution level, writes
 * them into a copy of the stub, and reads them back out of any stub. Reading the options collects
 * errors in `found` and touches no stub; writing stops at the first refusal. Both writing and
 * reading look up the version resource with the same type and number, so they meet at the same
 * block.
 */
#include "file_properties.h"

#include "console.h"
#include "execution_level.h"
#include "pe_resources.h"
#include "text/utf8_character.h"

namespace sfx::packer {
namespace {

// Option and the version resource's string it fills.
struct PropertyField {
  const char* option;
  const char* key;
};
constexpr PropertyField kPropertyFields[] = {
    {"company", "CompanyName"},           {"file-description", "FileDescription"}, {"file-version", "FileVersion"},
    {"copyright", "LegalCopyright"},      {"product-name", "ProductName"},         {"product-version", "ProductVersion"},
};

// The stub holds each value in 128 UTF-16 units, its ending zero included.
constexpr std::size_t kLongestValue = 127;

// Characters from U+10000 up take two units, so "a" followed by one emoji counts 3. Where no
// character can be read, each byte left counts as one; returning there also keeps a zero length
// from looping forever.
std::size_t Utf16Units(const std::string& s) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = text::Utf8CharacterAt(s, i);
    if (c.length == 0) return units + s.size() - i;
    units += c.codePoint >= 0x10000 ? 2 : 1;
    i += c.length;
  }
  return units;
}

}  // namespace

FileProperties ReadFileProperties(const BuildRequest& r, Findings& found) {
  FileProperties p;
  if (r.Has("execution-level")) {
    // Only the two lower-case names are told apart here; any other value given ends as
    // requireAdministrator.
    const std::string level = r.Get("execution-level");
    p.executionLevel = level == "asinvoker"          ? "asInvoker"
                       : level == "highestavailable" ? "highestAvailable"
                                                     : "requireAdministrator";
  }
  bool any = false;
  for (const auto& f : kPropertyFields) any = any || r.Has(f.option);
  if (!any) return p;
  // Given any, the properties describe the publisher's product alone: what
  // is not given is left empty rather than left as the stub's own.
  VersionInfo info;
  const std::string productVersion = r.Get("product-version");
  std::string fileVersion = r.Get("file-version");
  if (!productVersion.empty()) {
    if (const auto v = ParseVersionNumber(productVersion, true)) {
      info.productVersion = *v;
      // With no file version given, the product version supplies its numbers here and its text
      // further down. "1.2.3 beta" alone thus gives both versions the numbers of 1.2.3 and both
      // strings "1.2.3 beta", without the stricter file version check seeing the text after the
      // blank.
      if (fileVersion.empty()) info.fileVersion = *v;
    } else {
      found.errors.push_back("--product-version '" + productVersion +
                             "' does not start with a version: give 1 to 4 numbers of 0 to 65535 separated by dots "
                             "(1.2.3), text may follow after a blank");
    }
  }
  if (!fileVersion.empty()) {
    if (const auto v = ParseVersionNumber(fileVersion, false))
      info.fileVersion = *v;
    else
      found.errors.push_back("--file-version '" + fileVersion +
                             "' is not a version: give 1 to 4 numbers of 0 to 65535 separated by dots (1.2.3.4)");
  } else if (!productVersion.empty()) {
    fileVersion = productVersion;
  }
  // A refused value skips only its own field, so one run reports the problems of all fields.
  for (const auto& f : kPropertyFields) {
    std::string value = std::string(f.option) == "file-version" ? fileVersion : r.Get(f.option);
    if (!text::IsUtf8Text(value)) {
      found.errors.push_back(std::string("--") + f.option + " is not UTF-8 text");
      continue;
    }
    if (Utf16Units(value) > kLongestValue) {
      found.errors.push_back(std::string("--") + f.option + " is " + std::to_string(Utf16Units(value)) +
                             " characters long; the installer's file properties hold " +
                             std::to_string(kLongestValue));
      continue;
    }
    if (value.find('\0') != std::string::npos) {
      found.errors.push_back(std::string("--") + f.option + " holds a zero byte");
      continue;
    }
    info.strings.emplace_back(f.key, std::move(value));
  }
  // This is set even when errors were added above, so `found` must be checked before the result is
  // written into a stub.
  p.version = std::move(info);
  return p;
}

int PutFileProperties(const FileProperties& p, Stub* stub) {
  if (!p.Any()) return kExitOk;
  // All changes go into a local copy that replaces the stub's bytes only after both writes
  // succeed, so a refusal leaves `stub` as it was. Starting from the current bytes keeps what was
  // filled in earlier, such as a cover link.
  ByteBuffer filled(stub->bytes);
  std::string error;
  if (p.version) {
    const auto span = FindResource(filled, kResourceVersion, 1);
    if (!span)
      return Refuse("the stub has no version resource to hold the file properties (it is older than this packer, "
                    "or not sfxkit's); use this packer's stub, or build without them");
    if (!FillVersionInfo(filled, span->offset, span->size, *p.version, &error)) return Refuse(error);
  }
  if (!p.executionLevel.empty() && !FillExecutionLevel(filled, p.executionLevel, &error)) return Refuse(error);
  stub->filled = std::move(filled);
  stub->bytes = stub->filled;
  return kExitOk;
}

StubProperties ReadStubProperties(ByteView stub) {
  StubProperties p;
  if (const auto span = FindResource(stub, kResourceVersion, 1))
    p.version = ReadVersionInfo(stub.substr(span->offset, span->size));
  p.executionLevel = ExecutionLevelOf(stub);
  return p;
}

}  // namespace sfx::packer
