/*
 * Holds the table of build options and the lookups over it and over the values a request was
 * given. AllFields joins three runs of options in a fixed order, with the package's own fields in
 * the middle, and BuildFields keeps the result for the life of the program. A request stores
 * values as lists by option name and flags in a map of their own, so Has looks in both while Get
 * and All see only the lists.
 */
#include "build_request.h"

#include "package/package_fields.h"
#include "text/codepage.h"

namespace sfx::packer {
namespace {

// A package field as the packer's option: its help names what the installer
// shows when the field is left out.
BuildField FromPackageField(const package::PackageField& field) {
  const package::FieldOption& o = field.option;
  std::string help(o.help);
  // The fallback is stored in code page 936 while help texts are UTF-8, so it is converted before
  // it is joined on.
  if (!field.fallback.empty()) help += " (default " + text::Cp936ToUtf8Lossy(field.fallback) + ")";
  // Package fields get no short option, and any source other than text is treated as a path to
  // read.
  return {std::string(o.name), {}, o.source == package::FieldSource::kText ? FieldKind::kText : FieldKind::kInputPath,
          std::string(o.placeholder), std::move(help)};
}

// What the software is and how it is packed; then the package's fields;
// then how they are read, and the installer's own file.
std::vector<BuildField> AllFields() {
  // Files with a byte-order mark are read by it whatever these say.
  const std::vector<std::string> kEncodings = {"utf-8", "gbk", "utf-16le", "utf-16be"};
  // Aliases must be written in lower case, since ChoiceValue compares them with lowered text:
  // "UTF8" becomes "utf8", which stands for "utf-8".
  const std::vector<std::pair<std::string, std::string>> kEncodingAliases = {
      {"utf8", "utf-8"}, {"cp936", "gbk"}, {"utf16le", "utf-16le"}, {"utf16be", "utf-16be"}};
  std::vector<BuildField> fields = {
      {"output", "-o", FieldKind::kOutputPath, "OUT", "the installer to write; its folder is created"},
      {"dir", {}, FieldKind::kInputPath, "FOLDER",
       "the software, as a folder: its contents are zipped (code page 936 names, folders first)"},
      {"zip", {}, FieldKind::kInputPath, "FILE.zip", "the software, as a ZIP archive (instead of --dir)"},
      {"exclude", {}, FieldKind::kGlobs, "GLOB",
       "leave out of --dir what matches GLOB (a name or a path below the folder, * ? [..]); repeatable; "
       ".git is always left out"},
      {"level", {}, FieldKind::kLevel, "0-9", "deflate level for --dir (default 6)"},
      {"solid", {}, FieldKind::kFlag, {},
       "put the software in one solid LZMA2 stream: a much smaller installer, a slower build (with --dir only)"},
  };
  for (const package::PackageField& f : package::kFields) fields.push_back(FromPackageField(f));
  // Choices must be in lower case even where the placeholder is not, because ChoiceValue lowers
  // what was typed and then compares exactly. "asInvoker" is thus found as, and returned as,
  // "asinvoker"; code that reads the value has to expect that spelling.
  std::vector<BuildField> after = {
      {"text-encoding", {}, FieldKind::kChoice, "utf-8|gbk|utf-16le|utf-16be",
       "how --licence and --install-notice are written, unless their own option says: utf-8 (or utf8), gbk (code "
       "page 936; or cp936), utf-16le or utf-16be, in any letter case. Without it each file is read on its own: a "
       "byte-order mark decides, else UTF-8 when it is valid UTF-8, else code page 936 when it is valid there",
       kEncodings, kEncodingAliases},
      {"licence-encoding", {}, FieldKind::kChoice, "utf-8|gbk|utf-16le|utf-16be",
       "how --licence is written (as --text-encoding, for this file alone)", kEncodings, kEncodingAliases},
      {"notice-encoding", {}, FieldKind::kChoice, "utf-8|gbk|utf-16le|utf-16be",
       "how --install-notice is written (as --text-encoding, for this file alone)", kEncodings, kEncodingAliases},
      {"unshowable-pictures", {}, FieldKind::kFlag, {},
       "pack an --icon or --cover that the installer cannot show, with a warning (to try the installer's "
       "fallbacks)"},
      {"program-elsewhere", {}, FieldKind::kFlag, {},
       "the --run program or the shortcut target is not in the archive (it is already on the user's machine): "
       "warn instead of refusing"},
      {"cover-link", {}, FieldKind::kText, "URL",
       "web page opened by a click on the cover, an http:// or https:// address (default: none, a click opens "
       "nothing)"},
      // The installer's file properties and requested execution level: opt-in,
      // written into the installer's copy of the stub.
      {"company", {}, FieldKind::kText, "TEXT", "the installer's company, as Windows shows its file properties"},
      {"product-name", {}, FieldKind::kText, "TEXT", "the installer's product name in its file properties"},
      {"product-version", {}, FieldKind::kText, "VERSION",
       "the installer's product version in its file properties: 1 to 4 numbers (1.2.3), text may follow a blank"},
      {"file-version", {}, FieldKind::kText, "VERSION",
       "the installer's file version, 1 to 4 numbers (default: the product version)"},
      {"file-description", {}, FieldKind::kText, "TEXT",
       "the installer's description in its file properties (shown by the elevation prompt)"},
      {"copyright", {}, FieldKind::kText, "TEXT", "the installer's copyright in its file properties"},
      {"execution-level", {}, FieldKind::kChoice, "asInvoker|highestAvailable|requireAdministrator",
       "the execution level the installer asks Windows for (default: none asked)",
       {"asinvoker", "highestavailable", "requireadministrator"}},
      {"arch", {}, FieldKind::kChoice, "x86|x64", "which embedded stub to use (default x86)", {"x86", "x64"}},
      {"stub", {}, FieldKind::kInputPath, "FILE", "a stub executable to use instead of the embedded one"},
      {"block-out", {}, FieldKind::kOutputPath, "FILE", "also write the bare package block to FILE"},
      {"warnings-as-errors", {}, FieldKind::kFlag, {},
       "refuse to build when there is any warning (for automated builds)"},
  };
  fields.insert(fields.end(), after.begin(), after.end());
  return fields;
}

}  // namespace

// Built on the first call and not changed afterwards, so references and pointers into the list
// stay valid until the program ends.
const std::vector<BuildField>& BuildFields() {
  static const std::vector<BuildField> fields = AllFields();
  return fields;
}

// Compares the long name exactly, letter case included; a short option such as "-o" is not found
// here. Returns nullptr for an unknown name, and the first entry if two share one.
const BuildField* FindBuildField(const std::string& name) {
  for (const auto& f : BuildFields())
    if (name == f.name) return &f;
  return nullptr;
}

// Returns the field's own spelling rather than the typed one, so callers compare against one form:
// "CP936" comes back as "gbk". Only A to Z are lowered, whatever the locale. A field without
// choices or aliases yields nullopt for any text.
std::optional<std::string> ChoiceValue(const BuildField& field, const std::string& typed) {
  std::string lower = typed;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const auto& c : field.choices)
    if (c == lower) return c;
  for (const auto& [alias, choice] : field.aliases)
    if (alias == lower) return choice;
  return std::nullopt;
}

// An entry with an empty list counts as not given, and so does a flag that is present but false. A
// list holding one empty text does count as given.
bool BuildRequest::Has(const std::string& name) const {
  const auto it = given.find(name);
  return (it != given.end() && !it->second.empty()) || Flag(name);
}

// The last use wins: {"6", "9"} gives "9". The fallback stands in only for a missing or empty
// list, so an option given as an empty text returns that empty text.
std::string BuildRequest::Get(const std::string& name, const std::string& fallback) const {
  const auto it = given.find(name);
  return it == given.end() || it->second.empty() ? fallback : it->second.back();
}

// A reference is returned, so the empty list has to be static; a local one would be gone before
// the caller read it.
const std::vector<std::string>& BuildRequest::All(const std::string& name) const {
  static const std::vector<std::string> none;
  const auto it = given.find(name);
  return it == given.end() ? none : it->second;
}

// A flag never mentioned and one set to false read the same here; only the map itself can tell
// them apart.
bool BuildRequest::Flag(const std::string& name) const {
  const auto it = flags.find(name);
  return it != flags.end() && it->second;
}

}  // namespace sfx::packer
