/*
 * Starts JSON documents with their schema and prints them indented; invalid UTF-8 in a string is
 * replaced, where dump would otherwise throw.
 */
#include "json_output.h"

#include <cstdio>

namespace sfx::packer {

nlohmann::ordered_json JsonDocument() {
  nlohmann::ordered_json document;
  document["schema"] = kJsonSchema;
  return document;
}

void PrintJson(const nlohmann::ordered_json& document) {
  const std::string text = document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::printf("%s\n", text.c_str());
}

}  // namespace sfx::packer
