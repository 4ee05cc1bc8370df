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
#include <cstdint>
#include <optional>

#include "app/package_settings.h"

namespace sfx {

class Md5;

class TagIndex {
 public:
  explicit TagIndex(ByteView buffer);

  // The same index, and in the same pass, while each stretch of bytes is
  // still in the cache, `installData` is fed the install data (from the
  // first install-data start tag to the next install-data end tag). When
  // the install data turns out to be missing or empty, what was fed is not
  // it: callers hash the empty install data themselves then.
  TagIndex(ByteView buffer, Md5& installData);

  // The section between the first `startTag` and the next `endTag` after
  // it, looking only at `within` (a view into the indexed buffer), exactly
  // as SectionBetween(within, startTag, endTag). Tags must be package tags.
  ByteView SectionBetween(ByteView within, ByteView startTag, ByteView endTag) const;

 private:
  void Scan(Md5* installData);

  // First occurrence of `tag` starting at or after `from` and ending by
  // `limit` (offsets into the buffer).
  std::optional<std::size_t> Find(ByteView tag, std::size_t from, std::size_t limit) const;

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  ByteView buffer_;
  std::size_t first_[28];
};

// ReadPackage over an indexed block: same result, one pass over the bytes.
PackageSettings ReadPackage(ByteView installData, const TagIndex& index);

}  // namespace sfx
