#include "package/tag_index.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "package/image_reader.h"
#include "package/md5.h"
#include "package/package_tag_list.h"
#include "package/package_fields.h"

namespace sfx::package {
namespace {

int TagNumber(ByteView tag) {
  for (std::size_t i = 0; i < tags::kAll.size(); ++i)
    if (tags::kAll[i] == tag) return static_cast<int>(i);
  return -1;
}

constexpr std::size_t LongestTag() {
  std::size_t longest = 0;
  for (ByteView tag : tags::kAll) longest = std::max(longest, tag.size());
  return longest;
}

}  // namespace

TagIndex::TagIndex(ImageSource& image, ImageRange block) : image_(image), block_(block) { Scan(nullptr); }

TagIndex::TagIndex(ImageSource& image, ImageRange block, Md5& installData) : image_(image), block_(block) {
  Scan(&installData);
}

void TagIndex::Scan(Md5* installData) {
  static_assert(std::size(decltype(tags::kAll){}) == std::size(decltype(first_){}));
  std::fill(std::begin(first_), std::end(first_), kNone);
  const auto dataStart = static_cast<std::size_t>(TagNumber(tags::kInstallDataStart));
  const auto dataEnd = static_cast<std::size_t>(TagNumber(tags::kInstallDataEnd));
  // Every tag is longer than four bytes: compare those first, cheaply; and
  // before that the byte after '<', which rules out almost every '<' in an
  // archive's bytes at once.
  std::uint32_t heads[tags::kAll.size()];
  bool second[256] = {};
  for (std::size_t i = 0; i < tags::kAll.size(); ++i) {
    std::memcpy(&heads[i], tags::kAll[i].data(), 4);
    second[static_cast<unsigned char>(tags::kAll[i][1])] = true;
  }

  // Windows overlap by the longest tag less one byte: a tag that starts
  // near a window's end is still seen whole, and each start is looked at in
  // one window only.
  constexpr std::uint64_t kOverlap = LongestTag() - 1;
  const std::uint64_t window = image_.WindowSize();
  if (window <= kOverlap) {
    complete_ = false;
    return;
  }
  const std::uint64_t step = window - kOverlap;
  const std::uint64_t blockEnd = block_.end();

  // The install data: where it starts once its start tag is seen, where it
  // ends once an end tag after that is seen, and how far it was hashed.
  std::uint64_t from = kNone, to = kNone, hashed = 0;
  std::size_t missing = tags::kAll.size();
  // Stretches small enough to stay in the cache between scanning and hashing.
  constexpr std::uint64_t kStretch = 64 * 1024;
  // The last window is the one whose starts reach the end; a window as large
  // as the address space must not step on and wrap around.
  for (std::uint64_t windowStart = block_.offset; windowStart < blockEnd;
       windowStart = blockEnd - windowStart <= step ? blockEnd : windowStart + step) {
    const auto viewSize = static_cast<std::size_t>(std::min(window, blockEnd - windowStart));
    const ByteView view = image_.View(windowStart, viewSize);
    if (view.size() != viewSize) {
      complete_ = false;
      return;
    }
    const char* const begin = view.data();
    const auto offsetOf = [&](const char* p) { return windowStart + static_cast<std::uint64_t>(p - begin); };
    const auto pointerTo = [&](std::uint64_t at) { return begin + (at - windowStart); };
    const std::uint64_t startsEnd = std::min(windowStart + step, blockEnd);
    for (std::uint64_t stretch = windowStart; stretch < startsEnd; stretch += kStretch) {
      const std::uint64_t stretchEnd = std::min(startsEnd, stretch + kStretch);
      const char* const scanEnd = pointerTo(stretchEnd);
      for (const char* p = pointerTo(stretch); missing > 0 || (installData && from != kNone && to == kNone); ++p) {
        p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(scanEnd - p)));
        if (!p) break;
        const std::uint64_t at = offsetOf(p);
        const std::uint64_t left = blockEnd - at;
        if (left < 4) break;
        if (!second[static_cast<unsigned char>(p[1])]) continue;
        std::uint32_t head;
        std::memcpy(&head, p, 4);
        for (std::size_t i = 0; i < tags::kAll.size(); ++i) {
          const ByteView tag = tags::kAll[i];
          if (head != heads[i] || tag.size() > left || std::memcmp(p, tag.data(), tag.size()) != 0) continue;
          if (first_[i] == kNone) {
            first_[i] = at;
            --missing;
          }
          if (i == dataStart && from == kNone) from = hashed = at + tag.size();
          if (i == dataEnd && from != kNone && to == kNone && at >= from) to = at;
        }
      }
      const std::uint64_t until = to == kNone ? stretchEnd : to;
      if (installData && from != kNone && hashed < until) {
        installData->Update(ByteView(pointerTo(hashed), static_cast<std::size_t>(until - hashed)));
        hashed = until;
      }
      // Nothing left to find and nothing left to hash: the rest is not read.
      if (missing == 0 && (!installData || to != kNone)) return;
    }
  }
}

std::optional<std::uint64_t> TagIndex::Find(ByteView tag, std::uint64_t from, std::uint64_t limit) const {
  const int number = TagNumber(tag);
  const std::uint64_t first = number < 0 ? 0 : first_[number];
  if (first == kNone) return std::nullopt;  // nowhere in the block
  if (number < 0 || first < from) return FindInImage(image_, tag, from, limit);
  if (first + tag.size() > limit) return std::nullopt;
  return first;
}

ImageRange TagIndex::SectionBetween(ImageRange within, ByteView startTag, ByteView endTag) const {
  const auto start = Find(startTag, within.offset, within.end());
  if (!start) return {};
  const std::uint64_t from = *start + startTag.size();
  const auto end = Find(endTag, from, within.end());
  if (!end) return {};
  return {from, *end - from};
}

std::optional<PackageSettings> ReadPackage(ImageRange d, const TagIndex& index) {
  PackageSettings s;
  for (const ArchiveForm& f : kArchiveForms) s.*f.member = index.SectionBetween(d, f.startTag, f.endTag);
  for (const PackageField& f : kFields) {
    const ImageRange section = index.SectionBetween(d, f.startTag, f.endTag);
    auto value = f.kind == FieldKind::kText ? CopyTextRange(index.image(), section)
                                            : CopyRange(index.image(), section);
    if (!value) return std::nullopt;
    s.*f.member = std::move(*value);
  }
  return WithFallbacks(std::move(s));
}

}  // namespace sfx::package
