#pragma once
// Processes for tests of the installer's logic: a list the test sets, and
// EndProcessByName removing the first match as the real search would pick
// it (names compared as the system compares them), every call recorded.
#include <vector>

#include "host/processes.h"

namespace sfx::host {

class RecordingProcesses : public Processes {
 public:
  std::vector<ProcessRecord> running;
  // Ids of processes the test treats as the installer itself: never ended.
  std::uint32_t ownProcessId = 0;
  std::vector<AnsiText> endCalls;
  std::vector<std::uint32_t> ended;
  int snapshots = 0;
  // Top-level windows: one titled with the name picks its process before
  // any executable name is looked at.
  struct TitledWindow {
    AnsiText title;
    std::uint32_t processId = 0;
  };
  std::vector<TitledWindow> windows;

  std::vector<ProcessRecord> ListProcesses() override {
    ++snapshots;
    return running;
  }
  int EndProcessByName(const AnsiText& name) override;
};

}  // namespace sfx::host
