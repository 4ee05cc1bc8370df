/*
 * Builds and prints the JSON documents on stdout. A failing command goes through RefuseWithJson,
 * which puts the error into a fresh document and leaves the stderr message and exit code to
 * Refuse.
 */
#include "json_output.h"

#include <cstdio>

#include "console.h"

namespace sfx::packer {

nlohmann::ordered_json JsonDocument() {
  nlohmann::ordered_json document;
  document["schema"] = kJsonSchema;
  return document;
}

void PrintJson(const nlohmann::ordered_json& document) {
  // The library's default handler throws on a string that is not UTF-8; this one lets the dump
  // finish.
  const std::string text = document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::printf("%s\n", text.c_str());
}

int RefuseWithJson(bool json, const std::string& file, const Failure& failure) {
  if (!json) return Refuse(failure);
  const char* kind = failure.kind == FailureKind::kDamaged    ? "damaged"
                     : failure.kind == FailureKind::kIoFailure ? "io-failure"
                                                               : "bad-input";
  auto document = JsonDocument();
  document["file"] = file;
  document["ok"] = false;
  document["error"] = {{"kind", kind}, {"exitCode", ExitCode(failure.kind)}, {"message", failure.Text()}};
  // Scripts must test for these two keys: they are left out when empty.
  if (!failure.path.empty()) document["error"]["path"] = failure.path;
  if (!failure.systemError.empty()) document["error"]["systemError"] = failure.systemError;
  PrintJson(document);
  return Refuse(failure);
}

}  // namespace sfx::packer
