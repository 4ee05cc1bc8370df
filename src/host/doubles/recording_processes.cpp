#include "host/doubles/recording_processes.h"

#include <algorithm>

#include "host/name_comparison.h"

namespace sfx::host {

int RecordingProcesses::EndProcessByName(const AnsiText& name) {
  endCalls.push_back(name);
  if (name.empty()) return 0;
  std::uint32_t victim = 0;
  const auto window = std::find_if(windows.begin(), windows.end(), [&](const TitledWindow& w) {
    return w.processId != ownProcessId && SameNameIgnoringCase(w.title, name);
  });
  if (window != windows.end()) {
    victim = window->processId;
  } else {
    const auto it = std::find_if(running.begin(), running.end(), [&](const ProcessRecord& r) {
      return r.processId != ownProcessId && SameNameIgnoringCase(r.executableName, name);
    });
    if (it == running.end()) return 0;
    victim = it->processId;
  }
  ended.push_back(victim);
  std::erase_if(running, [&](const ProcessRecord& r) { return r.processId == victim; });
  std::erase_if(windows, [&](const TitledWindow& w) { return w.processId == victim; });
  return 1;
}

}  // namespace sfx::host
