/*
 * Searches and slices byte strings using 1-based positions, converting to 0-based offsets inside
 * each function. Find walks whole two-byte characters, and FindLast and Split build on it, so they
 * inherit its character boundaries. FindBytes ignores characters and hands the work to a
 * skip-table search. Left, Right and Mid cut by bytes, clamp oversized counts and can therefore
 * split a character.
 */
#include "text/ansi_text.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace sfx::text {

Position Find(std::string_view text, std::string_view pattern, Position start) {
  if (pattern.empty() || start < 1) return -1;
  const std::size_t n = text.size();
  // With a two-byte character at positions 1-2, start 2 moves i from 0 to 2, so matching begins at
  // position 3. A start past the end leaves i at n and finds nothing.
  std::size_t i = 0;
  // Step over whole characters up to the start position, so that a start
  // given inside a character does not begin matching at its second byte.
  while (i < n && i + 1 < static_cast<std::uint64_t>(start)) i = NextCharacter(text, i);
  while (i < n) {
    if (IsCutCharacter(text, i)) break;
    if (text.compare(i, pattern.size(), pattern) == 0 && i + pattern.size() <= n)
      return static_cast<Position>(i) + 1;
    i = NextCharacter(text, i);
  }
  return -1;
}

Position FindLast(std::string_view text, std::string_view pattern) {
  Position last = -1;
  // Resuming one byte on, not one pattern on, lets overlapping matches count: "aa" in "aaa" gives
  // 2. If that byte is inside a character, Find steps past it.
  for (Position at = Find(text, pattern, 1); at != -1; at = Find(text, pattern, at + 1)) last = at;
  return last;
}

namespace {

// Package tags are searched across hundreds of megabytes at start-up.
// Looking at the last byte of each window and skipping by the pattern's
// length keeps that far below the cost of hashing the same bytes.
std::size_t SkipSearch(ByteView haystack, ByteView pattern) {
  const std::size_t n = haystack.size(), m = pattern.size();
  if (m > n) return ByteView::npos;
  const auto* h = reinterpret_cast<const unsigned char*>(haystack.data());
  const auto* p = reinterpret_cast<const unsigned char*>(pattern.data());
  std::size_t skip[256];
  std::fill(std::begin(skip), std::end(skip), m);
  // For "<ab>" the skips are 3 for '<', 2 for 'a', 1 for 'b' and 4 for everything else. The last
  // byte is left out of the loop: its own skip would be 0, and a window that ends in it without
  // matching would never advance.
  for (std::size_t i = 0; i + 1 < m; ++i) skip[p[i]] = m - 1 - i;
  const unsigned char last = p[m - 1];
  for (std::size_t i = 0; i <= n - m;) {
    const unsigned char c = h[i + m - 1];
    if (c == last && std::memcmp(h + i, p, m - 1) == 0) return i;
    i += skip[c];
  }
  return ByteView::npos;
}

}  // namespace

Position FindBytes(ByteView buffer, ByteView pattern, Position start) {
  if (pattern.empty() || start < 1) return -1;
  // A start just past the last byte is allowed through; it yields an empty view, in which nothing
  // is found.
  if (static_cast<std::uint64_t>(start - 1) > buffer.size()) return -1;
  const auto from = static_cast<std::size_t>(start - 1);
  const std::size_t at = SkipSearch(buffer.substr(from), pattern);
  return at == ByteView::npos ? -1 : static_cast<Position>(from + at) + 1;
}

std::vector<AnsiText> Split(std::string_view text, std::string_view separator) {
  std::vector<AnsiText> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  Position from = 1;
  for (Position at = Find(text, separator, from); at != -1; at = Find(text, separator, from)) {
    pieces.emplace_back(text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(at - from)));
    // "a,,b," gives "a", "" and "b": after the last comma from is 6, past the 5 bytes, so no final
    // piece is added.
    from = at + static_cast<Position>(separator.size());
  }
  if (static_cast<std::size_t>(from - 1) < text.size()) pieces.emplace_back(text.substr(from - 1));
  return pieces;
}

AnsiText Left(std::string_view text, Position count) {
  if (count <= 0) return {};
  return AnsiText(text.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(count, text.size()))));
}

AnsiText Right(std::string_view text, Position count) {
  if (count <= 0) return {};
  const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(text.size(), count));
  return AnsiText(text.substr(text.size() - n));
}

AnsiText Mid(std::string_view text, Position start, Position count) {
  if (start < 1 || static_cast<std::uint64_t>(start) > text.size() || count == 0) return {};
  const auto from = static_cast<std::size_t>(start - 1);
  // Comparing count with what remains, instead of adding it to from, avoids overflow for huge
  // counts.
  if (count < 0 || static_cast<std::uint64_t>(count) >= text.size() - from) return AnsiText(text.substr(from));
  return AnsiText(text.substr(from, static_cast<std::size_t>(count)));
}

AnsiText FromBuffer(ByteView buffer) {
  // Without a zero byte, find gives npos and substr keeps the whole buffer.
  return AnsiText(buffer.substr(0, buffer.find('\0')));
}

AnsiText FromInt(std::int32_t value) { return std::to_string(value); }

}  // namespace sfx::text
