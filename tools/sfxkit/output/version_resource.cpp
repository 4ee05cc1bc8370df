/*
 * Reads and rewrites a Windows version resource as a tree of length-prefixed nodes. NodeAt parses
 * one node within its parent's bounds, Children lists a node's children, and Root and Strings find
 * the fixed versions and the string table on top of them. ReadVersionInfo converts what they find
 * to UTF-8, and FillVersionInfo writes new values into the same places without changing any node's
 * length. ParseVersionNumber stands apart and turns text into the four numbers that the other two
 * use.
 */
#include "version_resource.h"

#include <algorithm>

#include "text/utf8_character.h"

namespace sfx::packer {
namespace {

// A node of the resource: a 6-byte header (its length, its value's length,
// its type: 1 for text), a zero-ended UTF-16 key, its value and its
// children, each part starting at a multiple of 4 bytes from the resource's
// start.
struct Node {
  // Offsets count from the resource's start, and a parsed node keeps at < valueAt <= childrenAt <=
  // end.
  std::size_t at = 0, end = 0, valueAt = 0, childrenAt = 0;
  std::uint16_t valueLength = 0, type = 0;
  std::u16string key;
};

// Rounds up to a multiple of 4: 13 becomes 16, and 16 stays.
std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

std::optional<Node> NodeAt(ByteView r, std::size_t at, std::size_t limit) {
  if (at + 6 > limit) return std::nullopt;
  Node n;
  n.at = at;
  const std::size_t length = text::ReadLe16(r, at);
  n.valueLength = text::ReadLe16(r, at + 2);
  n.type = text::ReadLe16(r, at + 4);
  // A length below the 6-byte header is refused, which also ensures that Children moves forward
  // with each node.
  if (length < 6 || length > limit - at) return std::nullopt;
  n.end = at + length;
  std::size_t p = at + 6;
  for (;; p += 2) {
    if (p + 2 > n.end) return std::nullopt;
    const char16_t c = text::ReadLe16(r, p);
    if (c == 0) break;
    n.key.push_back(c);
  }
  // The last node may end without its padding, so the aligned position is capped at the end;
  // otherwise the subtraction below could wrap.
  n.valueAt = std::min(Align4(p + 2), n.end);
  // A text value's length counts UTF-16 units, a binary one's bytes: 10 means 20 bytes for text.
  const std::size_t valueBytes = n.type == 1 ? std::size_t{n.valueLength} * 2 : n.valueLength;
  if (valueBytes > n.end - n.valueAt) return std::nullopt;
  n.childrenAt = std::min(Align4(n.valueAt + valueBytes), n.end);
  return n;
}

std::vector<Node> Children(ByteView r, const Node& parent) {
  std::vector<Node> children;
  for (std::size_t at = parent.childrenAt; at + 6 <= parent.end;) {
    const auto child = NodeAt(r, at, parent.end);
    // A malformed child ends the list, but the children before it are kept.
    if (!child) break;
    children.push_back(*child);
    at = Align4(child->end);
  }
  return children;
}

// Widens char by char, which is right only for ASCII such as the fixed key names.
std::u16string Utf16(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

std::string Utf8FromUtf16(ByteView r, std::size_t at, std::size_t units) {
  std::string out;
  for (std::size_t i = 0; i < units; ++i) {
    char32_t c = text::ReadLe16(r, at + 2 * i);
    // Callers may pass a value's whole room; the first zero ends the text, so the padding is not
    // read as characters.
    if (c == 0) break;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
      const char32_t low = text::ReadLe16(r, at + 2 * (i + 1));
      if (low >= 0xDC00 && low < 0xE000) {
        // Joins a surrogate pair: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = U+1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // Two-byte form: U+00E9 becomes C3 A9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::optional<std::u16string> Utf16FromUtf8(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = text::Utf8CharacterAt(s, i);
    if (c.length == 0) return std::nullopt;
    if (c.codePoint >= 0x10000) {
      // Splits what lies above 0xFFFF into a surrogate pair, so such a character takes two units
      // of a string's room.
      out.push_back(static_cast<char16_t>(0xD800 + ((c.codePoint - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c.codePoint - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c.codePoint));
    }
    i += c.length;
  }
  return out;
}

void PutLe16(ByteBuffer& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

void PutLe32(ByteBuffer& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::size_t kFixedSize = 52;

// The root, with its fixed-information value checked.
std::optional<Node> Root(ByteView r) {
  const auto root = NodeAt(r, 0, r.size());
  // The minimum length guarantees that the version fields, read at 8 to 23 bytes into the value,
  // lie inside the resource.
  if (!root || root->key != Utf16("VS_VERSION_INFO") || root->valueLength < kFixedSize ||
      text::ReadLe32(r, root->valueAt) != kFixedSignature)
    return std::nullopt;
  return root;
}

// The strings of the first string table.
std::vector<Node> Strings(ByteView r, const Node& root) {
  for (const Node& block : Children(r, root)) {
    if (block.key != Utf16("StringFileInfo")) continue;
    const auto tables = Children(r, block);
    // Later tables, such as those for other languages, are neither read nor filled.
    if (!tables.empty()) return Children(r, tables.front());
  }
  return {};
}

std::string KeyText(const std::u16string& key) { return {key.begin(), key.end()}; }

}  // namespace

std::optional<VersionInfo> ReadVersionInfo(ByteView r) {
  const auto root = Root(r);
  if (!root) return std::nullopt;
  VersionInfo info;
  const auto version = [&](std::size_t at) {
    const std::uint32_t ms = text::ReadLe32(r, at), ls = text::ReadLe32(r, at + 4);
    return VersionNumber{static_cast<std::uint16_t>(ms >> 16), static_cast<std::uint16_t>(ms & 0xFFFF),
                         static_cast<std::uint16_t>(ls >> 16), static_cast<std::uint16_t>(ls & 0xFFFF)};
  };
  info.fileVersion = version(root->valueAt + 8);
  info.productVersion = version(root->valueAt + 16);
  for (const Node& s : Strings(r, *root))
    info.strings.emplace_back(KeyText(s.key), Utf8FromUtf16(r, s.valueAt, (s.end - s.valueAt) / 2));
  return info;
}

bool FillVersionInfo(ByteBuffer& image, std::size_t offset, std::size_t size, const VersionInfo& info,
                     std::string* error) {
  if (offset > image.size() || size > image.size() - offset) {
    *error = "the version resource lies outside the file";
    return false;
  }
  // All changes go into a copy, so a failure at a later string leaves the image untouched.
  ByteBuffer r = image.substr(offset, size);
  const auto root = Root(r);
  if (!root) {
    *error = "the stub's version resource cannot be read";
    return false;
  }
  const auto put = [&](std::size_t at, const VersionNumber& v) {
    PutLe32(r, at, static_cast<std::uint32_t>(v[0]) << 16 | v[1]);
    PutLe32(r, at + 4, static_cast<std::uint32_t>(v[2]) << 16 | v[3]);
  };
  put(root->valueAt + 8, info.fileVersion);
  put(root->valueAt + 16, info.productVersion);
  // The nodes' offsets stay valid through the loop because no write below changes a position or a
  // node's length.
  const std::vector<Node> strings = Strings(r, *root);
  for (const auto& [key, value] : info.strings) {
    const Node* slot = nullptr;
    for (const Node& s : strings)
      if (KeyText(s.key) == key) slot = &s;
    if (slot == nullptr) {
      *error = "the stub's version resource has no " + key;
      return false;
    }
    const auto units = Utf16FromUtf8(value);
    if (!units) {
      *error = key + " is not UTF-8";
      return false;
    }
    // Room is measured to the node's end, not by the current value's length, so a new value may be
    // longer than the old one. One unit is kept for the closing zero: a room of 64 takes 63 units.
    const std::size_t room = (slot->end - slot->valueAt) / 2;
    if (units->size() + 1 > room) {
      *error = key + " has " + std::to_string(units->size()) + " UTF-16 units; the stub has room for " +
               std::to_string(room - 1);
      return false;
    }
    // Writes the whole room, so that no tail of a longer earlier value remains after the new one.
    for (std::size_t i = 0; i < room; ++i)
      PutLe16(r, slot->valueAt + 2 * i, i < units->size() ? static_cast<std::uint16_t>((*units)[i]) : 0);
    // The value's length counts its zero; the room after it stays in the
    // node's length, where readers step over it.
    PutLe16(r, slot->at + 2, static_cast<std::uint16_t>(units->size() + 1));
  }
  image.replace(offset, size, r);
  return true;
}

std::optional<VersionNumber> ParseVersionNumber(const std::string& text, bool trailing) {
  VersionNumber v{};
  std::size_t at = 0;
  for (std::size_t part = 0; part < 4; ++part) {
    std::size_t digits = 0;
    std::uint32_t n = 0;
    // Six digits at most keep n far from overflow while still letting a value above 65535 be seen
    // and refused.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 6) {
      n = n * 10 + static_cast<std::uint32_t>(text[at++] - '0');
      ++digits;
    }
    if (digits == 0 || n > 0xFFFF) return std::nullopt;
    v[part] = static_cast<std::uint16_t>(n);
    // Parts not given stay zero, so "1.2" returns 1.2.0.0. A dot at the end, as in "1.", goes
    // round once more and fails for want of digits.
    if (at == text.size()) return v;
    // A fifth number is not accepted: "1.2.3.4.5" stops at the last dot, which the test below
    // refuses even with trailing set.
    if (text[at] != '.' || part == 3) break;
    ++at;
  }
  if (at < text.size() && trailing && (text[at] == ' ' || text[at] == '-')) return v;
  return std::nullopt;
}

}  // namespace sfx::packer
