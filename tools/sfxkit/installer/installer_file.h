#pragma once
// Opening an installer (or a bare package block) the way the installer
// itself finds its package, read window by window as the installer reads it.
#include <memory>
#include <optional>
#include <string>

#include "failure.h"
#include "package/image_source.h"
#include "package/package_loader.h"
#include "package/package_settings.h"
#include "text/ansi_text.h"

namespace sfx::packer {

struct InstallerFile {
  std::unique_ptr<package::ImageSource> image;
  // Where the package lies in the file; empty when the file carries none,
  // which the installer treats as a damaged package.
  package::ImageRange package;
  bool found = false;
  // The file name without folder, in code page 936, as the installer would
  // name itself in its messages.
  AnsiText exeName;
};

std::optional<InstallerFile> OpenInstaller(const std::string& path, Failure* failure);

// Prints the message box the installer would show when it refuses its
// package (title and text in UTF-8).
void ShowRefusal(const package::LoadError& refused);

// The installer's settings, as the installer loads them at start-up; or,
// when it would refuse its package, nullopt after printing the message box
// it would show (title and text in UTF-8).
std::optional<package::PackageSettings> LoadOrShowRefusal(const InstallerFile& installer);

}  // namespace sfx::packer
