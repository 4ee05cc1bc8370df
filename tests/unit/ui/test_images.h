#pragma once
// Real picture files that nobody here drew: the test images inside the
// Debian source packages of libpng, libjpeg-turbo and giflib, which the
// bootstrap unpacks under SFXKIT_DEPS_DIR/src. Tests that need them skip,
// saying why, when they are not there.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "text/byte_buffer.h"

namespace sfx::test {

// `subdir` inside the unpacked source package whose folder name starts with
// `package` (e.g. "libpng", "contrib/pngsuite"); nullopt when not found.
std::optional<std::filesystem::path> SourceImages(std::string_view package, std::string_view subdir);

// Where the source packages are looked for, for skip messages.
std::filesystem::path SourcesRoot();

// Files in `dir` (not below it) whose names end in `suffix`, sorted.
std::vector<std::filesystem::path> FilesEndingIn(const std::filesystem::path& dir, std::string_view suffix);

ByteBuffer ReadWholeFile(const std::filesystem::path& path);

}  // namespace sfx::test

#define SFX_SKIP_WITHOUT(dir)                                                                  \
  if (!(dir)) GTEST_SKIP() << "test images not unpacked under " << sfx::test::SourcesRoot() \
                           << " (scripts/bootstrap fetches them; SFXKIT_DEPS_SOURCES_DIR overrides)"
