/*
 * Runs the installer's start-up check on one file and turns the outcome into an exit code. Wrong
 * options, a wrong argument count or a file that cannot be opened end the command before the
 * package is checked. After that, LoadOrShowRefusal either yields the settings, which supply the
 * single success line, or yields nothing and the command returns 1.
 */
#include <cstdio>
#include <variant>

#include "app/package_loader.h"
#include "commands.h"
#include "installer_file.h"
#include "options.h"
#include "text/codepage.h"

namespace sfx::packer {

int CommandVerify(const Args& args) {
  const auto parsed = ParseOptions("verify", args, {});
  if (!parsed) return 2;
  if (parsed->help) {
    PrintHelp("usage: sfxkit verify FILE\n\n"
              "Checks an installer (or a bare package block) exactly as the installer does at\n"
              "start-up. Exit 0 and one line when it would run; exit 1 and the message box the\n"
              "installer would show when it would refuse.",
              {});
    return 0;
  }
  if (parsed->positional.size() != 1) return Refuse("verify: give one installer file (see sfxkit verify --help)");
  std::string error;
  const auto installer = OpenInstaller(parsed->positional[0], &error);
  if (!installer) return Refuse(error);
  const auto settings = LoadOrShowRefusal(*installer);
  // No message is added here, since the call above is the one that shows the refusal.
  if (!settings) return 1;
  const PackageSettings& s = *settings;
  std::printf("ok: %s installs %s (archive %llu bytes, package %llu bytes)\n", parsed->positional[0].c_str(),
              text::Cp936ToUtf8Lossy(s.softwareName).c_str(), static_cast<unsigned long long>(s.archive.size),
              static_cast<unsigned long long>(installer->package.size));
  return 0;
}

}  // namespace sfx::packer
