/*
 * Accepts a web address by its prefix, its characters and the first character after the slashes;
 * it does not parse the host.
 */
#include "web_address.h"

namespace sfx::packer {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Only `text` is lowered, so `prefix` must be given in lower case.
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(std::string_view text) {
  std::string_view rest;
  if (StartsWithNoCase(text, "https://"))
    rest = text.substr(8);
  else if (StartsWithNoCase(text, "http://"))
    rest = text.substr(7);
  else
    return false;
  // The browser is started with the address as one argument.
  for (const char c : text)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7F') return false;
  return !rest.empty() && rest.front() != '/';
}

}  // namespace sfx::packer
