// Writes an installer around any archive bytes, without the packer's
// checks: the end-to-end tests need installers whose ZIP the packer rightly
// refuses (a spoiled CRC), to see how the installer itself fails.
//   craft_installer STUB ZIP OUT NAME [KEY=VALUE...]   (UTF-8 texts; keys:
//   error-page, licence-title, install-title, run; licence-file and
//   install-file name files whose bytes are the page texts as they are)
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "package/package_writer.h"
#include "text/codepage.h"

namespace {

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fputs("usage: craft_installer STUB ZIP OUT NAME [KEY=VALUE...]\n", stderr);
    return 2;
  }
  const std::string stub = ReadAll(argv[1]);
  const std::string archive = ReadAll(argv[2]);
  if (stub.empty() || archive.empty()) {
    std::fputs("craft_installer: cannot read the stub or the archive\n", stderr);
    return 2;
  }
  const auto cp936 = [](const std::string& utf8) { return sfx::text::Utf8ToCp936(utf8).value_or(utf8); };
  sfx::package::PackageSettings settings;
  settings.softwareName = cp936(argv[4]);
  for (int i = 5; i < argc; ++i) {
    const std::string pair = argv[i];
    const auto eq = pair.find('=');
    const std::string key = pair.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : cp936(pair.substr(eq + 1));
    if (key == "error-page") settings.errorPage = value;
    else if (key == "licence-title") settings.licenceTitle = value;
    else if (key == "install-title") settings.installTitle = value;
    else if (key == "run") settings.runAfterInstall = value;
    else if (key == "licence-file") settings.licenceText = ReadAll(pair.c_str() + eq + 1);
    else if (key == "install-file") settings.installText = ReadAll(pair.c_str() + eq + 1);
    else {
      std::fprintf(stderr, "craft_installer: unknown key '%s'\n", key.c_str());
      return 2;
    }
  }
  std::ofstream out(argv[3], std::ios::binary);
  out << stub << sfx::package::WrapBlock(sfx::package::BuildPackage(settings, archive));
  return out.good() ? 0 : 1;
}
