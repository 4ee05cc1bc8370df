#include "app/tag_index.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/md5.h"
#include "app/package_tag_list.h"
#include "app/package_texts.h"

namespace sfx {
namespace {

int TagNumber(ByteView tag) {
  for (std::size_t i = 0; i < tags::kAll.size(); ++i)
    if (tags::kAll[i] == tag) return static_cast<int>(i);
  return -1;
}

}  // namespace

TagIndex::TagIndex(ByteView buffer) : buffer_(buffer) { Scan(nullptr); }

TagIndex::TagIndex(ByteView buffer, Md5& installData) : buffer_(buffer) { Scan(&installData); }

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

  // The install data: where it starts once its start tag is seen, where it
  // ends once an end tag after that is seen, and how far it was hashed.
  std::size_t from = kNone, to = kNone, hashed = 0;
  std::size_t missing = tags::kAll.size();
  const char* const begin = buffer_.data();
  const std::size_t size = buffer_.size();
  // Stretches small enough to stay in the cache between scanning and hashing.
  constexpr std::size_t kStretch = 64 * 1024;
  for (std::size_t stretch = 0; stretch < size; stretch += kStretch) {
    const std::size_t stretchEnd = std::min(size, stretch + kStretch);
    for (const char* p = begin + stretch; missing > 0 || (installData && from != kNone && to == kNone); ++p) {
      p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(begin + stretchEnd - p)));
      if (!p) break;
      const auto at = static_cast<std::size_t>(p - begin);
      const std::size_t left = size - at;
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
    if (installData && from != kNone && hashed < (to == kNone ? stretchEnd : to)) {
      const std::size_t until = to == kNone ? stretchEnd : to;
      installData->Update(buffer_.substr(hashed, until - hashed));
      hashed = until;
    }
    // Nothing left to find and nothing left to hash: the rest is not read.
    if (missing == 0 && (!installData || to != kNone)) break;
  }
}

std::optional<std::size_t> TagIndex::Find(ByteView tag, std::size_t from, std::size_t limit) const {
  const int number = TagNumber(tag);
  const std::size_t first = number < 0 ? 0 : first_[number];
  if (first == kNone) return std::nullopt;  // nowhere in the buffer
  if (number < 0 || first < from) {
    const int at = text::FindBytes(buffer_.substr(from, limit - from), tag);
    if (at == -1) return std::nullopt;
    return from + static_cast<std::size_t>(at - 1);
  }
  if (first + tag.size() > limit) return std::nullopt;
  return first;
}

ByteView TagIndex::SectionBetween(ByteView within, ByteView startTag, ByteView endTag) const {
  // An empty view may point nowhere at all (a missing install data), so it
  // has no place in the buffer to measure from; nothing is in it anyway.
  if (within.empty()) return {};
  const auto base = static_cast<std::size_t>(within.data() - buffer_.data());
  const std::size_t limit = base + within.size();
  const auto start = Find(startTag, base, limit);
  if (!start) return {};
  const std::size_t from = *start + startTag.size();
  const auto end = Find(endTag, from, limit);
  if (!end) return {};
  return buffer_.substr(from, *end - from);
}

namespace {

void DefaultIfEmpty(AnsiText& value, std::string_view fallback) {
  if (value.empty()) value = AnsiText(fallback);
}

}  // namespace

PackageSettings ReadPackage(ByteView d, const TagIndex& index) {
  const auto text = [&](ByteView start, ByteView end) { return text::FromBuffer(index.SectionBetween(d, start, end)); };
  PackageSettings s;
  s.archive = index.SectionBetween(d, tags::kArchiveStart, tags::kArchiveEnd);
  s.licenceTitle = text(tags::kLicenceTitleStart, tags::kLicenceTitleEnd);
  s.licenceText = text(tags::kLicenceTextStart, tags::kLicenceTextEnd);
  DefaultIfEmpty(s.licenceTitle, package_texts::kLicenceTitle);
  DefaultIfEmpty(s.licenceText, package_texts::kLicenceText);
  s.installTitle = text(tags::kInstallTitleStart, tags::kInstallTitleEnd);
  s.installText = text(tags::kInstallTextStart, tags::kInstallTextEnd);
  DefaultIfEmpty(s.installTitle, package_texts::kInstallTitle);
  DefaultIfEmpty(s.installText, package_texts::kInstallText);
  s.icon = index.SectionBetween(d, tags::kIconStart, tags::kIconEnd);
  s.cover = index.SectionBetween(d, tags::kCoverStart, tags::kCoverEnd);
  s.runAfterInstall = text(tags::kRunAfterInstallStart, tags::kRunAfterInstallEnd);
  s.processesToEnd = text(tags::kProcessesToEndStart, tags::kProcessesToEndEnd);
  s.shortcutSpec = text(tags::kShortcutSpecStart, tags::kShortcutSpecEnd);
  s.softwareName = text(tags::kSoftwareNameStart, tags::kSoftwareNameEnd);
  s.errorPage = text(tags::kErrorPageStart, tags::kErrorPageEnd);
  return s;
}

}  // namespace sfx
