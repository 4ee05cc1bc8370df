#include "host/doubles/recording_processes.h"

#include <algorithm>

#include "host/name_comparison.h"

namespace sfx::host {

int RecordingProcesses::EndProcessByName(const AnsiText& name) {
  endCalls.push_back(name);
  if (name.empty()) return 0;
  auto it = std::find_if(running.begin(), running.end(), [&](const ProcessRecord& r) {
    return r.processId != ownProcessId && SameNameIgnoringCase(r.executableName, name);
  });
  if (it == running.end()) return 0;
  ended.push_back(it->processId);
  running.erase(it);
  return 1;
}

}  // namespace sfx::host
