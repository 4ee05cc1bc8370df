/*
 * Shows what is stored in an installer's package, either as plain lines or as one JSON object.
 * CommandInfo opens the installer, cuts the install data out from between its tags, reads the
 * settings from that section and puts them into a single table that both output forms walk, so a
 * new setting needs one new row. Texts go through the code page 936 conversion first, and in JSON
 * form each string is then repaired and escaped. An integrity mismatch is reported in the output
 * but leaves the exit code at 0.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/integrity_text.h"
#include "app/md5.h"
#include "app/package_tags.h"
#include "app/section_reader.h"
#include "commands.h"
#include "installer_file.h"
#include "options.h"
#include "text/codepage.h"

namespace sfx::packer {
namespace {

const std::vector<OptionSpec> kInfoOptions = {{"json", nullptr, "print one JSON object instead of lines"}};

// Bytes that are not UTF-8 (a file name can hold any) become U+FFFD, so the
// output is always valid JSON.
std::string ValidUtf8(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the sequence length: 0xE4 >> 4 is 14, so 3 bytes. A stray
    // continuation byte such as 0x80 matches no case and gets 0, which marks it invalid.
    std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    // The length test must come before the loop below, which reads up to s[i + len - 1]. 0xC0 and
    // 0xC1 could only start overlong forms, and leads above 0xF4 would pass U+10FFFF.
    bool ok = len > 0 && i + len <= s.size() && !(lead == 0xC0 || lead == 0xC1 || lead > 0xF4);
    for (std::size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (ok && len == 3) {
      const auto second = static_cast<unsigned char>(s[i + 1]);
      ok = !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0);  // overlong, surrogates
    }
    if (ok && len == 4) {
      const auto second = static_cast<unsigned char>(s[i + 1]);
      // After 0xF0 a second byte below 0x90 is overlong; after 0xF4 one from 0x90 up lies beyond
      // U+10FFFF.
      ok = !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second >= 0x90);
    }
    if (!ok) {
      out += "\xEF\xBF\xBD";
      // Skips one byte, not len, so that good text after a broken sequence survives: E4 41 becomes
      // U+FFFD followed by 'A'.
      ++i;
      continue;
    }
    out.append(s, i, len);
    i += len;
  }
  return out;
}

// Returns the text with its surrounding quotes, ready to be placed in the output as a key or a
// value.
std::string JsonString(const std::string& text) {
  const std::string utf8 = ValidUtf8(text);
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// One row of the output. `bytes` chooses the form: size and MD5 when true, the text itself when
// false.
struct Field {
  const char* name;
  bool bytes;
  std::string value;  // UTF-8 text, or the MD5 of the bytes
  // Byte count as stored in the package, taken before any conversion to UTF-8.
  std::size_t size;
};

}  // namespace

int CommandInfo(const Args& args) {
  const auto parsed = ParseOptions("info", args, kInfoOptions);
  if (!parsed) return 2;
  if (parsed->help) {
    PrintHelp("usage: sfxkit info FILE [--json]\n\n"
              "Shows every setting stored in an installer (texts as UTF-8, pictures and the\n"
              "archive as size and MD5) and its stored and computed integrity texts.",
              kInfoOptions);
    return 0;
  }
  if (parsed->positional.size() != 1) return Refuse("info: give one installer file (see sfxkit info --help)");
  std::string error;
  const auto installer = OpenInstaller(parsed->positional[0], &error);
  if (!installer) return Refuse(error);
  // A file that opens but holds no package is a separate case from one that cannot be opened, and
  // has no error text of its own.
  if (!installer->found) return Refuse(parsed->positional[0] + ": no package found in this file");

  const ByteView installData = SectionBetween(installer->package, tags::kInstallDataStart, tags::kInstallDataEnd);
  const AnsiText stored = text::FromBuffer(SectionBetween(installer->package, tags::kIntegrityStart, tags::kIntegrityEnd));
  // Computed over the install data section alone; the stored text sits between its own pair of
  // tags.
  const AnsiText computed = ComputeIntegrityText(installData);
  const PackageSettings s = ReadPackage(installData);
  const auto t = [](const AnsiText& v) { return text::Cp936ToUtf8Lossy(v); };
  // The row order here is the order of both outputs, and the names double as the JSON keys.
  const std::vector<Field> fields = {
      {"archive", true, Md5Hex(s.archive), s.archive.size()},
      {"licenceTitle", false, t(s.licenceTitle), s.licenceTitle.size()},
      {"licenceText", false, t(s.licenceText), s.licenceText.size()},
      {"installTitle", false, t(s.installTitle), s.installTitle.size()},
      {"installText", false, t(s.installText), s.installText.size()},
      {"icon", true, Md5Hex(s.icon), s.icon.size()},
      {"cover", true, Md5Hex(s.cover), s.cover.size()},
      {"runAfterInstall", false, t(s.runAfterInstall), s.runAfterInstall.size()},
      {"processesToEnd", false, t(s.processesToEnd), s.processesToEnd.size()},
      {"shortcutSpec", false, t(s.shortcutSpec), s.shortcutSpec.size()},
      {"softwareName", false, t(s.softwareName), s.softwareName.size()},
      {"errorPage", false, t(s.errorPage), s.errorPage.size()},
  };
  if (parsed->Has("json")) {
    std::printf("{\"file\": %s, \"packageSize\": %zu", JsonString(parsed->positional[0]).c_str(), installer->package.size());
    for (const auto& f : fields) {
      if (f.bytes)
        std::printf(", %s: {\"size\": %zu, \"md5\": \"%s\"}", JsonString(f.name).c_str(), f.size, f.value.c_str());
      else
        std::printf(", %s: %s", JsonString(f.name).c_str(), JsonString(f.value).c_str());
    }
    // Closes the object opened before the loop. Each field writes its own leading comma, so none
    // is left trailing. The comparison uses the texts as they were read, not their converted
    // forms.
    std::printf(", \"storedIntegrity\": %s, \"computedIntegrity\": %s, \"integrityOk\": %s}\n",
                JsonString(t(stored)).c_str(), JsonString(computed).c_str(), stored == computed ? "true" : "false");
    return 0;
  }
  std::printf("file: %s\npackage: %zu bytes\n", parsed->positional[0].c_str(), installer->package.size());
  for (const auto& f : fields) {
    if (f.bytes)
      std::printf("%s: %zu bytes, md5 %s\n", f.name, f.size, f.value.c_str());
    else
      std::printf("%s: %s\n", f.name, f.value.c_str());
  }
  std::printf("stored integrity: %s\ncomputed integrity: %s (%s)\n", t(stored).c_str(), computed.c_str(),
              stored == computed ? "matches" : "DIFFERS: the installer would refuse to run");
  return 0;
}

}  // namespace sfx::packer
