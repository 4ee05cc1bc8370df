/*
 * Declares the arguments that commands share, binding them to the caller's FileRequest, which must
 * outlive the parse, and turns a failure into that request's exit code.
 */
#include "command.h"

#include <CLI/CLI.hpp>

#include "json_output.h"

namespace sfx::packer {

int FileRequest::Refuse(const Failure& failure) const { return RefuseWithJson(json, file, failure); }

void AddFileArguments(CLI::App& sub, FileRequest& r, const char* help, JsonOutput json) {
  sub.add_option("FILE", r.file, help)->required();
  if (json == JsonOutput::kOffered)
    sub.add_flag("--json", r.json, "print one JSON object (with \"schema\") instead of lines");
}

}  // namespace sfx::packer
