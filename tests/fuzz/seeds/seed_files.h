#pragma once
// The seed files of each fuzz target, made in code. The unit tests' hostile
// table uses some of the same files, so a fault found once stays a seed.
#include <string>
#include <vector>

namespace sfx::seeds {

struct Seed {
  std::string name;
  std::string bytes;
};

// Packages and installer images: the smallest ones that pass the integrity
// check with missing sections, a whole package, and one inside a PE image.
std::vector<Seed> PackageSeeds();
// ZIP archives: stored, deflated, folders, extra fields, UTF-8 names, ZIP64.
std::vector<Seed> ZipSeeds();
// The solid target's inputs: a flags byte (bit 0 set: build a section from
// the rest, entries "name|data" joined by "#"; bits 1-3 how often each
// entry's data repeats; bits 4-5 parts less one; bit 6 the x86 filter; all
// of bits 1-3 and 7: the earlier layout with plain copies), then entries.
std::vector<Seed> SolidSeeds();
// Pictures of every format the cover and the icon accept.
std::vector<Seed> PictureSeeds();
// Texts: UTF-8, code page 936, names with every kind of Windows problem.
std::vector<Seed> TextSeeds();

// A package (the block's content) whose integrity text is right for its
// empty install data, with an empty archive section and no install-data
// tags: it passes the integrity check and has nothing else.
std::string MinimalPackage();

// A 16 x 8 colour JPEG, baseline or progressive.
std::string SmallJpeg(bool progressive);

}  // namespace sfx::seeds
