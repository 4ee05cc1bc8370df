#pragma once
// Where every package tag occurs in a block, found in one pass.
//
// Reading a package searches the install data from its start for each of
// a dozen tags, and the archive that comes first is hundreds of megabytes:
// a search per tag would read it a dozen times. The index looks at the bytes
// once (every tag starts with '<') and keeps each tag's first occurrence; a
// question about a later one (only a package whose contents hold tag bytes
// asks it) falls back to a plain search, so answers are always exactly
// those of a plain search and memory stays fixed whatever the bytes.
//
// The block is read window by window from its image; positions are offsets
// into that image.
#include <cstdint>
#include <optional>

#include "package/image_source.h"
#include "package/package_tag_list.h"
#include "package/package_settings.h"

namespace sfx::package {

class Md5;

class TagIndex {
 public:
  TagIndex(ImageSource& image, ImageRange block);

  // The same index, and in the same pass, while each stretch of bytes is
  // still in the cache, `installData` is fed the install data (from the
  // first install-data start tag to the next install-data end tag). When
  // the install data turns out to be missing or empty, what was fed is not
  // it: callers hash the empty install data themselves then.
  TagIndex(ImageSource& image, ImageRange block, Md5& installData);

  // The section between the first `startTag` and the next `endTag` after
  // it, looking only at `within` (a stretch of the indexed block), exactly
  // as SectionBetween over those bytes. Tags must be package tags.
  ImageRange SectionBetween(ImageRange within, ByteView startTag, ByteView endTag) const;

  // False when part of the block could not be read: what was read is all
  // the index knows.
  bool complete() const { return complete_; }

  ImageSource& image() const { return image_; }

 private:
  void Scan(Md5* installData);

  // First occurrence of `tag` starting at or after `from` and ending by
  // `limit` (offsets into the image).
  std::optional<std::uint64_t> Find(ByteView tag, std::uint64_t from, std::uint64_t limit) const;

  static constexpr std::uint64_t kNone = static_cast<std::uint64_t>(-1);
  ImageSource& image_;
  ImageRange block_;
  std::uint64_t first_[tags::kAll.size()];
  bool complete_ = true;
};

// Every install-data section with its default, in the stored field order,
// read from the indexed image: texts and pictures become owned copies, the
// archive stays a stretch of the image. nullopt when a field could not be
// read.
std::optional<PackageSettings> ReadPackage(ImageRange installData, const TagIndex& index);

}  // namespace sfx::package
