#pragma once
// JSON output of the inspecting commands. Every document carries
// "schema": a number raised whenever a field changes meaning or goes away,
// so scripts can tell what they read.
#include <nlohmann/json.hpp>

#include <string>

#include "failure.h"

namespace sfx::packer {

inline constexpr int kJsonSchema = 1;

// A document with its schema number first.
nlohmann::ordered_json JsonDocument();

// One document on stdout. Strings that are not UTF-8 (a file name on a
// Linux file system may be anything) are written with U+FFFD, so the output
// always parses.
void PrintJson(const nlohmann::ordered_json& document);

// A command that failed on `file`: the error on stderr as always and, when
// JSON was asked for, the document it prints instead of its own, with
// "ok": false and the failure's kind, exit code and words. Gives the exit
// code.
int RefuseWithJson(bool json, const std::string& file, const Failure& failure);

}  // namespace sfx::packer
