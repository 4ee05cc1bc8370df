/*
 * Builds failures of each kind and maps the kind to an exit code at the end of a command. Only Io
 * takes a system reason, which Text appends after a colon.
 */
#include "failure.h"

#include <utility>

#include "exit_codes.h"

namespace sfx::packer {

Failure Failure::Damaged(std::string message, std::string path) {
  return {FailureKind::kDamaged, std::move(message), std::move(path), {}};
}

Failure Failure::BadInput(std::string message, std::string path) {
  return {FailureKind::kBadInput, std::move(message), std::move(path), {}};
}

Failure Failure::Io(std::string message, std::string path, std::string systemError) {
  return {FailureKind::kIoFailure, std::move(message), std::move(path), std::move(systemError)};
}

std::string Failure::Text() const { return systemError.empty() ? message : message + ": " + systemError; }

int ExitCode(FailureKind kind) {
  switch (kind) {
    case FailureKind::kDamaged:
      return kExitDamaged;
    case FailureKind::kBadInput:
      return kExitBadInput;
    case FailureKind::kIoFailure:
      return kExitIoFailure;
  }
  // Reached only by a value outside the enumerators.
  return kExitBadInput;
}

// Gravity does not follow the exit codes' numbers: damaged (exit 1) outranks bad input (exit 2).
// On equal ranks `a` is returned.
FailureKind Graver(FailureKind a, FailureKind b) {
  const auto rank = [](FailureKind k) {
    return k == FailureKind::kIoFailure ? 2 : k == FailureKind::kDamaged ? 1 : 0;
  };
  return rank(a) >= rank(b) ? a : b;
}

}  // namespace sfx::packer
