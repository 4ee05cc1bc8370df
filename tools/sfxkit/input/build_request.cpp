#include "build_request.h"

namespace sfx::packer {

const std::vector<BuildField>& BuildFields() {
  // Files with a byte-order mark are read by it whatever these say.
  const std::vector<std::string> kEncodings = {"utf-8", "gbk", "utf-16le", "utf-16be"};
  const std::vector<std::pair<std::string, std::string>> kEncodingAliases = {
      {"utf8", "utf-8"}, {"cp936", "gbk"}, {"utf16le", "utf-16le"}, {"utf16be", "utf-16be"}};
  static const std::vector<BuildField> fields = {
      {"output", "-o", FieldKind::kOutputPath, "OUT", "the installer to write; its folder is created"},
      {"dir", nullptr, FieldKind::kInputPath, "FOLDER",
       "the software, as a folder: its contents are zipped (code page 936 names, folders first)"},
      {"zip", nullptr, FieldKind::kInputPath, "FILE.zip", "the software, as a ZIP archive (instead of --dir)"},
      {"exclude", nullptr, FieldKind::kGlobs, "GLOB",
       "leave out of --dir what matches GLOB (a name or a path below the folder, * ? [..]); repeatable; "
       ".git is always left out"},
      {"level", nullptr, FieldKind::kLevel, "0-9", "deflate level for --dir (default 6)"},
      {"name", nullptr, FieldKind::kText, "NAME", "the software's name: its folder, shortcut and uninstall entry (required)"},
      {"licence-title", nullptr, FieldKind::kText, "TEXT", "title of the licence page (default 许可协议)"},
      {"licence", nullptr, FieldKind::kInputPath, "FILE", "licence text file (default 软件使用许可协议：无)"},
      {"install-title", nullptr, FieldKind::kText, "TEXT", "title of the install page (default 安装)"},
      {"install-notice", nullptr, FieldKind::kInputPath, "FILE", "install notice file (default 欢迎软件安装使用本软件)"},
      {"text-encoding", nullptr, FieldKind::kChoice, "utf-8|gbk|utf-16le|utf-16be",
       "how --licence and --install-notice are written, unless their own option says: utf-8 (or utf8), gbk (code "
       "page 936; or cp936), utf-16le or utf-16be, in any letter case. Without it each file is read on its own: a "
       "byte-order mark decides, else UTF-8 when it is valid UTF-8, else code page 936 when it is valid there",
       kEncodings, kEncodingAliases},
      {"licence-encoding", nullptr, FieldKind::kChoice, "utf-8|gbk|utf-16le|utf-16be",
       "how --licence is written (as --text-encoding, for this file alone)", kEncodings, kEncodingAliases},
      {"notice-encoding", nullptr, FieldKind::kChoice, "utf-8|gbk|utf-16le|utf-16be",
       "how --install-notice is written (as --text-encoding, for this file alone)", kEncodings, kEncodingAliases},
      {"icon", nullptr, FieldKind::kInputPath, "FILE", "window icon, an .ico file"},
      {"cover", nullptr, FieldKind::kInputPath, "FILE",
       "cover picture (BMP, JPEG, PNG, GIF, ICO, CUR or PCX), shown 94x300, tiled"},
      {"unshowable-pictures", nullptr, FieldKind::kFlag, nullptr,
       "pack an --icon or --cover that the installer cannot show, with a warning (to try the installer's "
       "fallbacks)"},
      {"run", nullptr, FieldKind::kText, "PATH",
       "program to start after installing, relative to the target folder; arguments may follow it"},
      {"kill", nullptr, FieldKind::kText, "LIST", "executable names to end before installing, separated by ','"},
      {"shortcut", nullptr, FieldKind::kText, "LINK", "desktop shortcut: TARGET|NAME|DESCRIPTION, each part optional"},
      {"program-elsewhere", nullptr, FieldKind::kFlag, nullptr,
       "the --run program or the shortcut target is not in the archive (it is already on the user's machine): "
       "warn instead of refusing"},
      {"solid", nullptr, FieldKind::kFlag, nullptr,
       "put the software in one solid LZMA2 stream: a much smaller installer, a slower build (with --dir only)"},
      {"error-page", nullptr, FieldKind::kText, "URL", "web page opened when the installation fails"},
      {"cover-link", nullptr, FieldKind::kText, "URL",
       "web page opened by a click on the cover, an http:// or https:// address (default: none, a click opens "
       "nothing)"},
      // The installer's file properties and requested execution level: opt-in,
      // written into the installer's copy of the stub.
      {"company", nullptr, FieldKind::kText, "TEXT", "the installer's company, as Windows shows its file properties"},
      {"product-name", nullptr, FieldKind::kText, "TEXT", "the installer's product name in its file properties"},
      {"product-version", nullptr, FieldKind::kText, "VERSION",
       "the installer's product version in its file properties: 1 to 4 numbers (1.2.3), text may follow a blank"},
      {"file-version", nullptr, FieldKind::kText, "VERSION",
       "the installer's file version, 1 to 4 numbers (default: the product version)"},
      {"file-description", nullptr, FieldKind::kText, "TEXT",
       "the installer's description in its file properties (shown by the elevation prompt)"},
      {"copyright", nullptr, FieldKind::kText, "TEXT", "the installer's copyright in its file properties"},
      {"execution-level", nullptr, FieldKind::kChoice, "asInvoker|highestAvailable|requireAdministrator",
       "the execution level the installer asks Windows for (default: none asked)",
       {"asinvoker", "highestavailable", "requireadministrator"}},
      {"arch", nullptr, FieldKind::kChoice, "x86|x64", "which embedded stub to use (default x86)", {"x86", "x64"}},
      {"stub", nullptr, FieldKind::kInputPath, "FILE", "a stub executable to use instead of the embedded one"},
      {"block-out", nullptr, FieldKind::kOutputPath, "FILE", "also write the bare package block to FILE"},
      {"warnings-as-errors", nullptr, FieldKind::kFlag, nullptr,
       "refuse to build when there is any warning (for automated builds)"},
  };
  return fields;
}

const BuildField* FindBuildField(const std::string& name) {
  for (const auto& f : BuildFields())
    if (name == f.name) return &f;
  return nullptr;
}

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

bool BuildRequest::Has(const std::string& name) const {
  const auto it = given.find(name);
  return (it != given.end() && !it->second.empty()) || Flag(name);
}

std::string BuildRequest::Get(const std::string& name, const std::string& fallback) const {
  const auto it = given.find(name);
  return it == given.end() || it->second.empty() ? fallback : it->second.back();
}

const std::vector<std::string>& BuildRequest::All(const std::string& name) const {
  static const std::vector<std::string> none;
  const auto it = given.find(name);
  return it == given.end() ? none : it->second;
}

bool BuildRequest::Flag(const std::string& name) const {
  const auto it = flags.find(name);
  return it != flags.end() && it->second;
}

}  // namespace sfx::packer
