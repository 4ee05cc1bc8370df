#pragma once
// Why a call through a seam failed: the step that failed, the system's
// error number and what it was about (a file's path, a registry key). The
// installer's plain results are derived from it; the packer and the tests
// use it to say why. Each seam names its own steps, with kNone first.
#include <cstdint>
#include <utility>

#include "text/ansi_text.h"

namespace sfx::host {

template <typename Step>
struct Status {
  Step failed = Step::kNone;
  // GetLastError on Windows, errno elsewhere; 0 when the system gave none.
  std::uint32_t osError = 0;
  AnsiText path;

  explicit operator bool() const { return failed == Step::kNone; }
  static Status Ok() { return {}; }
  static Status Failed(Step step, std::uint32_t osError, AnsiText path) { return {step, osError, std::move(path)}; }
};

}  // namespace sfx::host
