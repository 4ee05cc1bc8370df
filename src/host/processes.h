#pragma once
// The process seam: the system's process list and ending a process by name.
#include <cstdint>
#include <vector>

#include "text/ansi_text.h"

namespace sfx::host {

// One entry of the system process list, fields in the snapshot's order.
struct ProcessRecord {
  std::uint32_t processId = 0;
  // Without folder, in the system's letter case; empty when none is given.
  AnsiText executableName;
  std::uint32_t moduleId = 0;
  std::uint32_t parentProcessId = 0;
  std::int32_t basePriority = 0;
  std::uint32_t threadCount = 0;
};

class Processes {
 public:
  virtual ~Processes() = default;
  // Every process in snapshot order; empty when no snapshot can be taken.
  virtual std::vector<ProcessRecord> ListProcesses() = 0;
  // Ends at most one process: the owner of a top-level window titled
  // `name`, else the first process of a fresh snapshot whose executable
  // name equals `name` ignoring letter case. The installer's own process is
  // never the one ended. Nonzero when a process was ended.
  virtual int EndProcessByName(const AnsiText& name) = 0;
};

// The system's processes (Windows only).
Processes& RealProcesses();

}  // namespace sfx::host
