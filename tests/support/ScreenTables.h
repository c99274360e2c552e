// The monitor tables the service builds from the test's display (for tests
// that link the service).
#pragma once

#include "service/display/MonitorSource.h"
#include "service/display/core/MonitorTable.h"

namespace corv::test {

inline MonitorTables ScreenTables() {
  MonitorLayout layout;
  Monitors().ReadLayout(layout);
  MonitorTables tables;
  BuildMonitorTables(layout, tables);
  return tables;
}

}  // namespace corv::test
