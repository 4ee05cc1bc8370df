/*
 * Merges a TOML project file into a request that already holds the command line's options.
 * MergeProjectFile parses the text, flattens the [properties] table into the same list as the
 * other keys, and then takes each key through lookup, precedence, type check and path resolution
 * before storing it. The command line has to be in the request first, since precedence is judged
 * by what is there. An unreadable or malformed file returns a single error at once; later problems
 * are gathered, and the keys without one are still merged.
 */
#include "project_file.h"

// The packer uses toml++ without its shared library, so the Debian package
// needs nothing beyond the C++ runtime for it.
#define TOML_HEADER_ONLY 1
#include <toml++/toml.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "near_name.h"
#include "utf8_path.h"

namespace sfx::packer {
namespace {

// Gives a prefix such as "sfxkit.toml:3:7: ", ending in a blank so that the message can be joined
// straight on.
std::string Where(const std::string& path, const toml::source_region& at) {
  return path + ":" + std::to_string(at.begin.line) + ":" + std::to_string(at.begin.column) + ": ";
}

// An absolute path is returned as written. A relative one is joined to the project file's folder
// and tidied as text, without looking at the disk: "../payload" under /work/app becomes
// /work/payload.
std::string Resolve(const std::filesystem::path& base, const std::string& value) {
  const std::filesystem::path p = PathFromUtf8(value);
  return p.is_absolute() ? value : Utf8FromPath((base / p).lexically_normal());
}

// Suggests from all build options, so a misspelt package field is covered as well; the result is
// joined directly to the "unknown key" message.
std::string NearestKey(const std::string& typed) {
  std::vector<std::string> keys;
  for (const auto& f : BuildFields()) keys.push_back(f.name);
  return DidYouMean(typed, keys);
}

// The command line wins over the key for the same option, and its
// software (--dir or --zip) over the file's either way; exclusions from
// both apply, but not the file's to a ZIP given on the command line: they
// were written for the file's folder.
bool CommandLineWins(const BuildRequest& request, const BuildField& field) {
  const std::string name = field.name;
  if (name == "dir" || name == "zip") return request.Has("dir") || request.Has("zip");
  if (name == "exclude") return request.Has("zip");
  return request.Has(name) && field.kind != FieldKind::kGlobs;
}

constexpr std::string_view kPropertiesTable = "properties";
// Each name here must also be in BuildFields: passing this list only lets a key into the merge,
// where it is looked up like any other and would be reported as unknown.
constexpr const char* kFileProperties[] = {"company",          "product-name", "product-version", "file-version",
                                           "file-description", "copyright",    "execution-level"};

bool IsFileProperty(const std::string& name) {
  for (const char* p : kFileProperties)
    if (name == p) return true;
  return false;
}

std::string FilePropertyNames() {
  std::string names;
  for (const char* p : kFileProperties) names += (names.empty() ? "" : ", ") + std::string(p);
  return names;
}

}  // namespace

std::vector<std::string> MergeProjectFile(const std::string& path, BuildRequest& request) {
  toml::table table;
  // Read here rather than by toml++, which would take the path in the
  // system's narrow code page.
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  if (!in) return {path + ": cannot be read"};
  const std::string content{std::istreambuf_iterator<char>(in), {}};
  try {
    table = toml::parse(content, path);
  } catch (const toml::parse_error& e) {
    return {Where(path, e.source()) + std::string(e.description())};
  }
  // Made absolute first, because a bare "sfxkit.toml" has an empty parent path. The resolved paths
  // then no longer depend on the current folder.
  const std::filesystem::path base = std::filesystem::absolute(PathFromUtf8(path)).parent_path();
  std::vector<std::string> errors;
  // The installer's file properties may also stand in a table of their own,
  // [properties], with the option names as keys.
  std::vector<std::pair<const toml::key*, const toml::node*>> entries;
  // The entries point into `table` instead of copying from it, so it must stay alive and unchanged
  // until the second loop is done.
  for (const auto& [key, node] : table) {
    // A `properties` key that is not a table falls through and is looked up as an ordinary option.
    if (key.str() == kPropertiesTable && node.is_table()) {
      for (const auto& [inner, value] : *node.as_table()) {
        if (!IsFileProperty(std::string(inner.str()))) {
          errors.push_back(Where(path, inner.source()) + "'" + std::string(inner.str()) + "' is no file property; [" +
                           std::string(kPropertiesTable) + "] holds " + FilePropertyNames());
          continue;
        }
        entries.emplace_back(&inner, &value);
      }
      continue;
    }
    entries.emplace_back(&key, &node);
  }
  for (const auto& [keyAt, nodeAt] : entries) {
    const toml::key& key = *keyAt;
    const toml::node& node = *nodeAt;
    const std::string name(key.str());
    const std::string at = Where(path, node.source());
    const BuildField* field = FindBuildField(name);
    if (field == nullptr) {
      errors.push_back(Where(path, key.source()) + "unknown key '" + name + "'" + NearestKey(name));
      continue;
    }
    // Skipped before its value is looked at, so a key overridden by the command line is not
    // reported even when its value has the wrong type.
    if (CommandLineWins(request, *field)) continue;
    std::vector<std::string> values;
    switch (field->kind) {
      case FieldKind::kFlag:
        if (!node.is_boolean()) {
          errors.push_back(at + "'" + name + "' wants true or false");
          continue;
        }
        // Flags go to their own map and skip the rest of the loop body; they never reach `given`.
        request.flags[name] = node.as_boolean()->get();
        continue;
      case FieldKind::kLevel: {
        const auto level = node.value<std::int64_t>();
        // is_integer is needed besides value(), which also converts other types: 6.0 would pass as
        // 6.
        if (!node.is_integer() || !level || *level < 0 || *level > 9) {
          errors.push_back(at + "'" + name + "' wants a whole number from 0 to 9");
          continue;
        }
        values.push_back(std::to_string(*level));
        break;
      }
      case FieldKind::kGlobs:
        if (const toml::array* list = node.as_array()) {
          for (const auto& item : *list) {
            if (!item.is_string()) {
              errors.push_back(Where(path, item.source()) + "'" + name + "' wants a list of texts");
              // This goes on with the next list item, not the next key: the wrong item is reported
              // and the other globs are kept.
              continue;
            }
            values.push_back(item.as_string()->get());
          }
          break;
        }
        // A glob field that is not a list may still be a single text: `exclude = "*.pdb"` works
        // like a list of one.
        [[fallthrough]];
      default:
        if (!node.is_string()) {
          errors.push_back(at + "'" + name + "' wants a text in quotes");
          continue;
        }
        values.push_back(node.as_string()->get());
    }
    if (field->kind == FieldKind::kChoice) {
      // front() is there because a choice field always comes through the default case, which has
      // pushed exactly one text.
      const auto choice = ChoiceValue(*field, values.front());
      if (!choice) {
        errors.push_back(at + "'" + name + "' must be " + field->placeholder + ", not '" + values.front() + "'");
        continue;
      }
      values.front() = *choice;
    }
    if (field->kind == FieldKind::kInputPath || field->kind == FieldKind::kOutputPath)
      for (auto& v : values) v = Resolve(base, v);
    auto& into = request.given[name];
    // The file's values go in front, so the command line's stay last. With "*.pdb" in the file and
    // "logs" typed, `exclude` becomes {"*.pdb", "logs"}. An empty list in the file adds nothing,
    // and Has still reports the option as not given.
    into.insert(into.begin(), values.begin(), values.end());
  }
  return errors;
}

std::string ExampleProjectFile() {
  // A raw string, so backslashes and quotes are written to the file as they stand. The text must
  // not contain a closing parenthesis directly followed by a double quote, which would end it
  // early. Lines without a leading "#" are live settings in a new project; the others only show
  // what can be turned on.
  return R"(# sfxkit project file: `sfxkit build sfxkit.toml` makes the installer.
# Every key is a `sfxkit build` option under the same name; an option given
# on the command line wins over the key here. Paths are relative to this file.
# Texts here are UTF-8; each text file is read by its byte-order mark, else as
# UTF-8, else as code page 936 (see licence-encoding and notice-encoding).
# Write Windows paths in single quotes: in double quotes a backslash starts an
# escape ("a\tools" holds a tab).

output = "dist/setup.exe"       # the installer to write (the folder is created)
dir = "payload"                 # the software: a folder whose contents are installed
# zip = "payload.zip"           # ... or a ZIP instead of a folder
# exclude = ["*.pdb", "logs"]   # left out of the folder; .git always is
# level = 6                     # deflate level, 0-9

name = "演示软件"                # the install folder, shortcut and uninstall entry

licence-title = "演示软件 许可协议"
# licence = "licence.txt"
install-title = "安装 演示软件"
# install-notice = "notice.txt"
# licence-encoding = "gbk"      # utf-8, gbk (cp936), utf-16le or utf-16be: this file is so
# notice-encoding = "utf-8"     # the same for the install notice
# text-encoding = "utf-8"       # both files at once, unless their own key says

# icon = "app.ico"              # the window icon
# cover = "cover.png"           # the 94 x 300 picture beside the pages

run = '演示软件\演示软件.exe'      # started after installing, relative to the install folder
# kill = "演示软件.exe"           # programs ended before installing, separated by ','
# shortcut = '演示软件\演示软件.exe|演示软件|演示软件 - 桌面快捷图标'   # TARGET|NAME|DESCRIPTION
# program-elsewhere = false     # true when run/shortcut name a program not in the payload
# solid = false                 # true: one solid stream, a smaller download, a slower build
# error-page = "https://example.com/help"
# cover-link = "https://example.com/"  # opened by a click on the cover (none: a click opens nothing)

# arch = "x86"                  # x86 (runs everywhere) or x64
# stub = "my-stub.exe"          # instead of the stub inside sfxkit
# block-out = "dist/package.bin"
# warnings-as-errors = false   # true: any warning stops the build (for CI)

# The installer's file properties, as Windows shows them (and its elevation
# prompt); without any, the installer keeps sfxkit's own.
# [properties]
# company = "示例公司"
# product-name = "演示软件"
# product-version = "1.2.0"
# file-description = "演示软件 安装程序"
# copyright = "© 2026 示例公司"
# execution-level = "requireAdministrator"   # or highestAvailable, asInvoker; default: none asked
)";
}

}  // namespace sfx::packer
