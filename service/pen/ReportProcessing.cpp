/*
 * Runs a tablet's reports through the decoder and later undoes what they left pressed.
 * ProcessReport gathers the process-wide state into a fresh environment and decodes with the
 * tablet's PointerHold between decoder and output. ReleaseTabletInput hands that same hold, which
 * outlives each report, to the release code.
 */
#include "service/pen/ReportProcessing.h"

#include <cstring>
#include <memory>

#include "service/device/DeviceBackend.h"
#include "service/display/MonitorTables.h"
#include "service/ServiceGlobals.h"
#include "service/device/Tablet.h"
#include "service/keys/TabletKeyHost.h"
#include "service/pen/TabletReportSink.h"
#include "service/pen/core/HeldInputRelease.h"
#include "service/pen/core/ReportDecoder.h"

namespace corv {

namespace {

DesktopRect ToDesktopRect(const wire::WireRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

void ProcessReport(CTablet& tablet, const uint8_t report[16]) {
  // Held for this report only: a display change publishes a new table
  // meanwhile without disturbing this one.
  std::shared_ptr<const MonitorTables> tables = CurrentMonitorTables();
  ServiceGlobals& globals = Globals();
  PenEnvironment env;
  env.Monitors = tables.get();
  env.FineMode.On = globals.FineModeOn != 0;
  env.FineMode.Rect = ToDesktopRect(globals.FineModeRect);
  env.FineMode.MonitorRect = ToDesktopRect(globals.FineModeMonitorRect);
  // Fetched once, so the flag the decoder sees and the device the sink writes to agree.
  DeviceIo* digitizer = VirtualDigitizer();
  env.HasVirtualDigitizer = digitizer != nullptr;
  env.ServiceIsAdmin = globals.ServiceIsAdmin;

  PenContext context{tablet.m_Device, tablet.m_Settings, tablet.m_Pen, tablet.m_ApplicationCode};
  TabletReportSink output(&tablet, digitizer);
  PointerHold::Sink sink(tablet.m_PointerHold, output);
  // The decoder works on a local copy, leaving the caller's buffer untouched; report must hold at
  // least kReportRecordSize bytes.
  uint8_t record[kReportRecordSize];
  std::memcpy(record, report, sizeof record);
  DecodeReport(context, env, sink, record);
}

void ReleaseTabletInput(CTablet& tablet) {
  // Not wrapped in a PointerHold::Sink as above: the hold is passed on its own and releases
  // through this sink.
  TabletReportSink sink(&tablet, VirtualDigitizer());
  TabletKeyHost host(tablet);
  ReleaseHeldInput(tablet.m_KeyDispatcher, tablet.m_PointerHold, host.Input(), sink);
}

}  // namespace corv
