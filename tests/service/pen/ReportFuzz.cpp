// Feeds arbitrary report records through the decoder and the pen tail of
// tablets of every report layout, with arbitrary settings taken from the
// input as well.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "service/pen/core/PenMapping.h"
#include "service/pen/core/ReportDecoder.h"
#include "service/display/core/ScreenMap.h"
#include "tests/fuzz/FuzzInputLimit.h"

namespace {

using namespace corv;

// Discards every output and gives fixed answers, so a run depends on nothing but the input; code
// is set from the input to vary how the foreground application is handled.
class NullSink : public ReportSink {
 public:
  void RunKey(const KeyEvent&) override {}
  void CapturePointTaken() override {}
  int32_t ClassifyForeground() override { return code; }
  bool SendModeCommand(uint8_t) override { return true; }
  void SendMouseInput(uint32_t, int32_t, int32_t) override {}
  void WriteDigitizer(const DigitizerReport&) override {}
  void SendWintabPacket(const WintabPacketInput&) override {}
  bool ButtonsSwapped() override { return false; }
  bool SflWindowPresent() override { return false; }
  bool CursorPos(int32_t& x, int32_t& y) override {
    // Left of the desktop origin, so that pointer code can also meet a negative coordinate.
    x = -100;
    y = 50;
    return true;
  }
  void Trace(const char*) override {}
  int32_t code = 0;
};

template <class T>
T Take(const uint8_t*& data, size_t& size) {
  // Reads at most what is left and advances data and size together; once the input runs out, the
  // rest of the value is zero. A 4-byte read with 1 byte left fills the first byte only. T must be
  // trivially copyable.
  T v{};
  size_t n = size < sizeof v ? size : sizeof v;
  std::memcpy(&v, data, n);
  data += n;
  size -= n;
  return v;
}

MonitorTables BuildTables(const uint8_t*& data, size_t& size) {
  MonitorLayout layout;
  layout.VirtualScreen = Take<DesktopRect>(data, size);
  layout.PrimaryWidth = Take<int16_t>(data, size);
  layout.PrimaryHeight = Take<int16_t>(data, size);
  // Gives 0 to 3 monitors, so a layout without a monitor is tried too; kLayoutBytes counts on the
  // limit of 3.
  const int count = Take<uint8_t>(data, size) % 4;
  for (int i = 0; i < count; ++i) {
    LayoutMonitor m;
    m.Rect = Take<DesktopRect>(data, size);
    m.HasMode = true;
    m.Mode = Take<DisplayMode>(data, size);
    layout.Monitors.push_back(m);
    LayoutAdapter a;
    a.HasMode = true;
    a.Mode = m.Mode;
    // One character comes from the input, so adapters can have equal or different ids.
    a.MonitorDeviceId[8] = Take<char16_t>(data, size);
    a.MonitorDeviceId[9] = u'\\';
    layout.Adapters.push_back(a);
  }
  MonitorTables t;
  BuildMonitorTables(layout, t);
  return t;
}

// The bytes taken before the reports, in the order taken below: the device,
// the settings and pen state, the monitor layout (up to three monitors), the
// environment flags and the fine-mode rectangles.
constexpr size_t kDeviceBytes = 2 + 2 + 4 + 4 + 2 + 8 * 1 + 4;
constexpr size_t kLayoutBytes =
    sizeof(DesktopRect) + 2 + 2 + 1 + 3 * (sizeof(DesktopRect) + sizeof(DisplayMode) + sizeof(char16_t));
// Must be changed along with the Take calls: the 3 is the foreground code, the capture flag and
// the eraser flag, the 1 the environment flags. With fewer than 3 monitors the unused bytes become
// report data.
constexpr size_t kHeaderBytes = kDeviceBytes + sizeof(TabletSettings) + 3 + kLayoutBytes + 1 + 2 * sizeof(DesktopRect);
constexpr size_t kReportsPerInput = 256;

}  // namespace

CORV_FUZZ_MAX_LEN(kHeaderBytes + kReportsPerInput * kReportRecordSize)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // New for each input, so a failing input fails again on its own.
  DeviceDescription device;
  TabletSettings settings;
  PenState pen;
  int32_t code = 0;
  PenContext tablet{device, settings, pen, code};
  NullSink sink;

  device.VendorId = Take<uint16_t>(data, size);
  device.ProductId = Take<uint16_t>(data, size);
  // Keeps 24 bits, the widest value a three-byte coordinate can hold; 0 is possible.
  device.MaxX = Take<uint32_t>(data, size) & 0xFFFFFF;
  device.MaxY = Take<uint32_t>(data, size) & 0xFFFFFF;
  device.MaxPressure = Take<uint16_t>(data, size);
  device.HotkeyCount = Take<uint8_t>(data, size);
  device.SoftkeyCount = Take<uint8_t>(data, size);
  device.DialCount = Take<uint8_t>(data, size);
  device.IsPenDisplay = Take<uint8_t>(data, size) & 1;
  device.Use3ByteCoords = Take<uint8_t>(data, size) & 1;
  device.HasTilt = Take<uint8_t>(data, size) & 1;
  device.OutOfRangeStatus = Take<uint8_t>(data, size);
  device.InRangeStatus = Take<uint8_t>(data, size);
  device.TabletMonitorNumber = Take<uint32_t>(data, size);
  // Copies raw bytes, so a field can hold a value far outside its usual range.
  settings = Take<TabletSettings>(data, size);
  sink.code = Take<uint8_t>(data, size) % 34;
  if (Take<uint8_t>(data, size) & 1) pen.Capture.Begin();
  pen.EraserMode = Take<uint8_t>(data, size) & 1;

  PenEnvironment env;
  MonitorTables tables = BuildTables(data, size);
  env.Monitors = &tables;
  // As the service publishes them: resolved against the tables.
  UpdateScreenMap(device, settings, tables);
  const uint8_t flags = Take<uint8_t>(data, size);
  env.HasVirtualDigitizer = flags & 1;
  env.ServiceIsAdmin = flags & 2;
  env.FineMode.On = flags & 4;
  env.FineMode.Rect = Take<DesktopRect>(data, size);
  env.FineMode.MonitorRect = Take<DesktopRect>(data, size);
  // Takes env with the monitor tables and fine-mode fields already in place, so it comes after
  // them.
  ResolveOutputRects(device, settings, env);

  // The pen state is kept between records, so one input can press, drag and release; a short last
  // record is padded with zeros.
  while (size > 0) {
    uint8_t record[kReportRecordSize] = {};
    size_t n = size < kReportRecordSize ? size : kReportRecordSize;
    std::memcpy(record, data, n);
    data += n;
    size -= n;
    DecodeReport(tablet, env, sink, record);
  }
  return 0;
}
