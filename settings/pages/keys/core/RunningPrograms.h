// The programs the application chooser offers: one line per running
// program, in the order the system lists the processes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/core/KeyFunction.h"

namespace corv {

struct RunningModule {
  std::u16string FullPath;  // the process's first module
  std::u16string BaseName;  // its file name with extension
};

class ProcessSource {
 public:
  virtual ~ProcessSource() = default;
  // The running process ids; empty when the system would not list them.
  virtual std::vector<uint32_t> ProcessIds() = 0;
  // Nothing when the process cannot be opened or has no first module.
  virtual std::optional<RunningModule> FirstModule(uint32_t processId) = 0;
};

// A zero-filled entry holding the name and path, each cut to its field with
// room for the NUL.
wire::ApplicationEntry MakeApplicationEntry(std::u16string_view name, std::u16string_view fullPath);

// The candidates: process id 0 and processes without a module are left
// out; copies of one program (same path, compared as the service compares
// a foreground program with the profiles) give one candidate, the first
// listed.
std::vector<wire::ApplicationEntry> CollectRunningPrograms(ProcessSource& source);

}  // namespace corv
