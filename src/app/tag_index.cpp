#include "app/tag_index.h"

#include <algorithm>
#include <cstring>
#include <iterator>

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

TagIndex::TagIndex(ByteView buffer) : buffer_(buffer) {
  static_assert(std::size(decltype(tags::kAll){}) == std::size(decltype(first_){}));
  std::fill(std::begin(first_), std::end(first_), kNone);
  std::size_t missing = tags::kAll.size();
  // Every tag is longer than four bytes: compare those first, cheaply.
  std::uint32_t heads[tags::kAll.size()];
  for (std::size_t i = 0; i < tags::kAll.size(); ++i) std::memcpy(&heads[i], tags::kAll[i].data(), 4);
  const char* const begin = buffer.data();
  const char* const end = begin + buffer.size();
  for (const char* p = begin; p < end && missing > 0; ++p) {
    p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
    if (!p) break;
    const auto left = static_cast<std::size_t>(end - p);
    if (left < 4) break;
    std::uint32_t head;
    std::memcpy(&head, p, 4);
    for (std::size_t i = 0; i < tags::kAll.size(); ++i) {
      const ByteView tag = tags::kAll[i];
      if (head == heads[i] && first_[i] == kNone && tag.size() <= left &&
          std::memcmp(p, tag.data(), tag.size()) == 0) {
        first_[i] = static_cast<std::size_t>(p - begin);
        --missing;
      }
    }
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
