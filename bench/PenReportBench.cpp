// One pen report through decoding, mapping, the pressure curve and the
// output computation, with the injection decided but not performed.
#include <benchmark/benchmark.h>

#include <cstring>

#include "service/pen/core/PenMapping.h"
#include "service/pen/core/ReportDecoder.h"

namespace {

using namespace corv;

// Stands in for the system side of the report path: queries get fixed answers and output is folded
// into one running sum, so the timed loop in BM_PenReport makes no system calls through it.
class CountingSink : public ReportSink {
 public:
  void RunKey(const KeyEvent&) override { ++calls; }
  void CapturePointTaken() override {}
  int32_t ClassifyForeground() override { return 0; }
  bool SendModeCommand(uint8_t) override { return true; }
  // The signed offsets convert to unsigned in this sum, so negative moves wrap rather than
  // overflow; the total is a checksum, not a number of calls.
  void SendMouseInput(uint32_t flags, int32_t dx, int32_t dy) override { calls += flags + dx + dy; }
  void WriteDigitizer(const DigitizerReport& r) override { calls += r[3]; }
  void SendWintabPacket(const WintabPacketInput& packet) override { calls += packet.X; }
  bool ButtonsSwapped() override { return false; }
  bool SflWindowPresent() override { return false; }
  bool CursorPos(int32_t& x, int32_t& y) override {
    x = y = 0;
    return true;
  }
  void Trace(const char*) override {}
  uint64_t calls = 0;
};

// Two 1920x1080 monitors, the second left of the primary, so the mapping also has negative desktop
// coordinates to deal with.
MonitorTables TwoMonitors() {
  MonitorLayout layout;
  layout.VirtualScreen = {-1920, 0, 1920, 1080};
  layout.PrimaryWidth = 1920;
  layout.PrimaryHeight = 1080;
  const DesktopRect rects[] = {{0, 0, 1920, 1080}, {-1920, 0, 0, 1080}};
  for (const DesktopRect& r : rects) {
    LayoutMonitor m;
    m.Rect = r;
    m.HasMode = true;
    m.Mode = {r.Left, r.Top, 1920, 1080, 0};
    layout.Monitors.push_back(m);
    LayoutAdapter a;
    a.HasMode = true;
    a.Mode = m.Mode;
    // 18 counts the 17 characters of the id plus its terminating zero; both adapters carry the
    // same id.
    std::memcpy(a.MonitorDeviceId, u"MONITOR\\ABC1234\\x", 18 * sizeof(char16_t));
    layout.Adapters.push_back(a);
  }
  MonitorTables t;
  BuildMonitorTables(layout, t);
  return t;
}

void BM_PenReport(benchmark::State& state) {
  DeviceDescription device;
  device.VendorId = 0x6A1D;
  device.ProductId = 0x0010;
  device.MaxX = 50800;
  device.MaxY = 31750;
  device.MaxPressure = 8191;
  device.HasTilt = 1;
  device.InRangeStatus = 0xA0;
  device.OutOfRangeStatus = 0xC0;
  TabletSettings settings;
  settings.PressureLeft = 0.05f;
  settings.PressureMiddleX = 0.4f;
  settings.PressureMiddleY = 0.6f;
  settings.PressureRight = 0.95f;
  settings.WorkLeft = 1000;
  settings.WorkTop = 1000;
  settings.WorkRight = 49800;
  settings.WorkBottom = 30750;
  PenState pen;
  pen.DeviceMode = 0;
  int32_t code = 0;
  PenContext tablet{device, settings, pen, code};
  MonitorTables tables = TwoMonitors();
  PenEnvironment env;
  // Only a pointer is stored, so the tables must outlive env, and it is set before
  // ResolveOutputRects receives env.
  env.Monitors = &tables;
  ResolveOutputRects(device, settings, env);
  CountingSink sink;

  uint8_t record[kReportRecordSize] = {9, 0x41, 0xA1};
  uint32_t step = 0;
  for (auto _ : state) {
    // Stays within 2000 to 47999, and y within 2000 to 29999, so every point falls inside the work
    // area set above.
    const uint32_t x = 2000 + (step * 37) % 46000;
    const uint32_t y = 2000 + (step * 23) % 28000;
    // Low byte first: at step 300, x is 13100 (0x332C), stored as 0x2C then 0x33.
    record[3] = static_cast<uint8_t>(x);
    record[4] = static_cast<uint8_t>(x >> 8);
    record[5] = static_cast<uint8_t>(y);
    record[6] = static_cast<uint8_t>(y >> 8);
    record[7] = static_cast<uint8_t>(step);
    // The mask keeps 13 bits, so bytes 7 and 8 sweep 0 to 8191, the device's MaxPressure, then
    // start over.
    record[8] = static_cast<uint8_t>((step >> 8) & 0x1F);
    record[9] = static_cast<uint8_t>(step % 60);
    ++step;
    DecodeReport(tablet, env, sink, record);
    benchmark::DoNotOptimize(pen.Wintab);
  }
  // Using the sum after the loop keeps the compiler from dropping the sink's additions as dead
  // code.
  benchmark::DoNotOptimize(sink.calls);
}
BENCHMARK(BM_PenReport);

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
