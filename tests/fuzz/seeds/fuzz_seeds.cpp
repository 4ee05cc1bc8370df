// Writes the seed inputs of one fuzz target into a folder: small real and
// minimal files made in code, so the corpus starts where the parsers have
// work to do (and where faults were found before) rather than from nothing.
//   fuzz_seeds package|zip|picture|text|solid FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "seeds/seed_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds package|zip|picture|text|solid FOLDER\n");
    return 2;
  }
  const std::string kind = argv[1];
  const std::filesystem::path folder = argv[2];
  std::vector<sfx::seeds::Seed> seeds;
  if (kind == "package") seeds = sfx::seeds::PackageSeeds();
  else if (kind == "zip") seeds = sfx::seeds::ZipSeeds();
  else if (kind == "picture") seeds = sfx::seeds::PictureSeeds();
  else if (kind == "text") seeds = sfx::seeds::TextSeeds();
  else if (kind == "solid") seeds = sfx::seeds::SolidSeeds();
  else {
    std::fprintf(stderr, "fuzz_seeds: unknown kind '%s'\n", argv[1]);
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const auto& seed : seeds) {
    std::ofstream out(folder / ("seed-" + seed.name), std::ios::binary);
    out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", seed.name.c_str());
      return 1;
    }
  }
  return 0;
}
