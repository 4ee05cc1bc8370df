/*
 * Logs the requested name, then moves at most one matching process from `running` to `ended`,
 * returning 1 or 0.
 */
#include "host/doubles/recording_processes.h"

#include <algorithm>

#include "text/ansi_text.h"

namespace sfx::host {
namespace {

// The second byte of a two-byte character is compared as it is.
bool EqualIgnoringAsciiCase(const AnsiText& a, const AnsiText& b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0, next; i < a.size(); i = next) {
    next = text::NextCharacter(a, i);
    if (next - i == 2) {
      // A second byte can equal an ASCII letter, and 0x41 and 0x61 there make different
      // characters, so neither is folded.
      if (a.compare(i, 2, b, i, 2) != 0) return false;
    } else if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

int RecordingProcesses::EndProcessByName(const AnsiText& name) {
  endCalls.push_back(name);
  if (name.empty()) return 0;
  auto it = std::find_if(running.begin(), running.end(), [&](const ProcessRecord& r) {
    return r.processId != ownProcessId && EqualIgnoringAsciiCase(r.executableName, name);
  });
  if (it == running.end()) return 0;
  // The id is read before the erase, which invalidates the iterator.
  ended.push_back(it->processId);
  running.erase(it);
  return 1;
}

}  // namespace sfx::host
