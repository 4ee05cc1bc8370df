#pragma once
// Everything `sfxkit build` can be told, and the one list of its options
// that the command line, the project file and `sfxkit init` all read, so an
// option has the same name everywhere. The package's own fields come from
// the package's field table; the list adds what only the packer is told.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sfx::packer {

enum class FieldKind {
  kText,        // a text, stored in code page 936
  kInputPath,   // a file or folder read; relative to the project file there
  kOutputPath,  // a file written; relative to the project file there
  kLevel,       // a whole number 0-9
  kChoice,      // one of the words in `choices`
  kGlobs,       // repeatable on the command line, a list in the project file
  kFlag,        // on or off
};

struct BuildField {
  std::string name;   // the long option without dashes, and the project-file key
  std::string alias;  // a short option ("-o"), or empty
  FieldKind kind;
  std::string placeholder;  // empty for a flag
  std::string help;
  std::vector<std::string> choices = {};
  // Other ways to write a choice: {alias, choice}; choices and aliases are
  // taken in any letter case.
  std::vector<std::pair<std::string, std::string>> aliases = {};
};

const std::vector<BuildField>& BuildFields();
const BuildField* FindBuildField(const std::string& name);

// The choice `typed` stands for, or nullopt when it is none of the field's.
std::optional<std::string> ChoiceValue(const BuildField& field, const std::string& typed);

struct BuildRequest {
  std::string project;  // the project file, if any
  // What the command line gave, by field name: one value per use (flags
  // "true"). The project file fills only the fields left empty here.
  std::map<std::string, std::vector<std::string>> given;
  std::map<std::string, bool> flags;

  bool Has(const std::string& name) const;
  // The last value given, or `fallback`.
  std::string Get(const std::string& name, const std::string& fallback = {}) const;
  const std::vector<std::string>& All(const std::string& name) const;
  bool Flag(const std::string& name) const;
};

}  // namespace sfx::packer
