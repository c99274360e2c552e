#include "service/device/Tablet.h"

#include <cstdio>

#include "service/device/DeviceBackend.h"
#include "service/display/MonitorTables.h"
#include "service/ServiceGlobals.h"
#include "service/device/TabletList.h"
#include "service/device/TabletPcFlags.h"
#include "service/device/TabletReportSink.h"
#include "service/device/UsbConnection.h"
#include "service/device/core/DeviceQuery.h"
#include "service/keys/TabletKeyHost.h"
#include "service/pen/core/HeldInputRelease.h"
#include "service/pen/core/PenMapping.h"
#include "service/pen/core/ReportDecoder.h"
#include "service/display/core/ScreenMap.h"
#include "service/wintablink/DrawingProtocol.h"
#include "service/wintablink/core/WintabPacketValues.h"

namespace corv {

namespace {

// The query's device I/O over the tablet's connection.
class ConnectionQueryChannel : public QueryChannel {
 public:
  explicit ConnectionQueryChannel(CUsbConnection& connection) : m_Connection(connection) {}

  bool ReadIndexedString(uint32_t index, uint8_t* buffer, size_t bytes) override {
    return Device().GetIndexedString(index, buffer, bytes);
  }
  bool ReadStringDescriptor(uint8_t index, uint8_t* buffer, size_t bytes, size_t* transferred) override {
    return Device().GetStringDescriptor(index, 0, buffer, bytes, transferred);
  }
  void WriteReport(const uint8_t* bytes, size_t length) override { WriteOutputReport(m_Connection, bytes, length); }
  void Wait(uint32_t milliseconds) override { Sleep(milliseconds); }
  uint32_t LastError() override { return Device().LastError(); }
  void ConvertToNarrow(const char16_t* text, size_t units, char* out, size_t outBytes) override {
    if (outBytes == 0) return;
    int written = units == 0 ? 0
                             : WideCharToMultiByte(CP_THREAD_ACP, 0, reinterpret_cast<const wchar_t*>(text),
                                                   static_cast<int>(units), out, static_cast<int>(outBytes - 1),
                                                   nullptr, nullptr);
    out[written > 0 ? written : 0] = 0;
  }

 private:
  DeviceIo& Device() { return *m_Connection.m_Device; }
  CUsbConnection& m_Connection;
};

}  // namespace

CTablet::CTablet(CUsbConnection* connection)
    : m_Connection(connection),
      m_Handle(NextTabletHandle()),
      m_KeyHost(std::make_unique<TabletKeyHost>(m_Profiles, m_ProfileLock, m_ApplicationCode, m_Pen.EraserMode,
                                                m_Pen.DialSelect)),
      m_Sink(std::make_unique<TabletReportSink>(this, VirtualDigitizer())) {
  if (m_Connection) {
    m_Device.VendorId = m_Connection->UsbVendorId;
    m_Device.ProductId = m_Connection->UsbProductId;
  }
  m_KeyHost->SwitchMonitor = [this](const MonitorSpan& target) {
    const ServiceGlobals::MonitorSwitchRequest request = Globals().RequestMonitorSwitch;
    return request != nullptr && request(m_Handle, target);
  };
  m_KeyHost->CurrentMonitorId = [this]() -> uint32_t {
    const std::shared_ptr<const TabletSnapshot> state = State();
    return state ? state->Settings.m_MonitorId : 0;
  };
  m_QueryResult = QueryDeviceInfo();
  if (m_QueryResult != 0) printf("get tablet info error \n");
}

void CTablet::Activate() {
  if (!QuerySucceeded() || IsStarted()) return;
  if (m_Device.IsPenDisplay) RefreshMonitors();
  LoadTabletSettings(SettingsFields());
  if (PublishState() && !SaveTabletSettings(SettingsFields())) printf("tablet settings not saved\n");
  SetTabletPCFlags(*this);

  m_Connection->m_Owner = this;
  m_Connection->Start();
  if (Start()) SetThreadPriority(ThreadHandle(), THREAD_PRIORITY_HIGHEST);
}

CTablet::~CTablet() {
  RequestStop();
  WaitForThreads();
  // Both threads have ended: nothing touches the queue or the connection now.
  delete m_Connection;
}

void CTablet::RequestStop() {
  m_Stop = 1;
  if (m_Connection) m_Connection->RequestStop();
  m_Reports.Stop();
}

bool CTablet::WaitForThreads(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  const bool readEnded = m_Connection == nullptr || m_Connection->Join(timeoutMs);
  DWORD left = timeoutMs;
  if (timeoutMs != INFINITE) {
    const DWORD waited = GetTickCount() - start;
    left = waited < timeoutMs ? timeoutMs - waited : 0;
  }
  return Join(left) && readEnded;
}

int CTablet::QueryDeviceInfo() {
  if (m_Connection == nullptr || !m_Connection->m_Device) return kQueryModelName;
  ConnectionQueryChannel channel(*m_Connection);
  ControllerKind kind = ClassifyController(m_Device.VendorId, m_Device.ProductId, m_Connection->IsWinUsb != 0);
  int result = corv::QueryDeviceInfo(m_Device, kind, m_Connection->OutputReportLength, channel);
  if (result == kQueryFirmwareVersion) {
    printf(QueryErrorMessage(result), static_cast<int>(channel.LastError()));
  } else if (result != kQueryOk) {
    printf("%s", QueryErrorMessage(result));
  }
  // The mode commands put the tablet into the query's mode: the report path
  // must not go on believing the mode it set before (it would never send its
  // own mode again on a tablet that does not report its mode).
  m_Pen.DeviceMode = m_Device.DeviceMode;
  return result;
}

bool CTablet::PublishState() {
  auto state = std::make_shared<TabletSnapshot>();
  state->Monitors = CurrentMonitorTables();
  const bool resolved = state->Monitors != nullptr;
  if (resolved) UpdateScreenMap(m_Device, m_Settings, *state->Monitors);
  DeviceIo* digitizer = VirtualDigitizer();
  // A WinUSB tablet reaches Windows Ink only through the virtual digitizer.
  if (IsWinUsbTablet(m_Device) && digitizer == nullptr) m_Settings.WindowsInk = 0;
  state->Device = m_Device;
  state->Settings = m_Settings;
  {
    std::lock_guard<std::mutex> lock(m_ProfileLock);
    state->LowerButtonRightClick = LowerPenButtonIsRightClick(m_Profiles);
  }
  const ServiceGlobals& globals = Globals();
  PenEnvironment& env = state->Environment;
  env.Monitors = state->Monitors.get();
  env.FineMode.Rect = {globals.FineModeRect.left, globals.FineModeRect.top, globals.FineModeRect.right,
                       globals.FineModeRect.bottom};
  env.FineMode.MonitorRect = {globals.FineModeMonitorRect.left, globals.FineModeMonitorRect.top,
                              globals.FineModeMonitorRect.right, globals.FineModeMonitorRect.bottom};
  env.HasVirtualDigitizer = digitizer != nullptr;
  env.ServiceIsAdmin = globals.ServiceIsAdmin;
  ResolveOutputRects(state->Device, state->Settings, env);
  m_State.Publish(std::move(state));
  return resolved;
}

int CTablet::PushReport(const uint8_t* bytes, size_t length) {
  if (bytes == nullptr) return -1;
  return m_Reports.Push(bytes, length) ? 0 : -1;
}

void CTablet::ReceiveReport(const uint8_t* bytes, size_t length) {
  if (!m_Stop) PushReport(bytes, length);
}

void CTablet::Run() {
  SnapshotReader<TabletSnapshot> state(m_State);
  uint8_t record[ReportQueue::kRecordBytes];
  // SendInput leaves messages in this thread's queue under Wine; nothing else
  // takes them, so they are discarded now and then (each look costs a call).
  constexpr uint32_t kReportsPerDiscard = 64;
  uint32_t sinceDiscard = 0;
  // Sleeps until a report is queued or the tablet stops: no polling.
  while (m_Reports.Take(record)) {
    printf("data:%x %x %x %x %x %x %x %x %x %x\n", record[0], record[1], record[2], record[3], record[4],
           record[5], record[6], record[7], record[8], record[9]);
    ++m_ReportCount;
    if (const TabletSnapshot* current = state.Current()) ProcessReport(*current, record);
    ++m_DoneCount;
    if (++sinceDiscard >= kReportsPerDiscard) {
      DiscardThreadMessages();
      sinceDiscard = 0;
    }
  }
  // Discard what is left: the read thread may still be pushing.
  m_Reports.Clear();
  // The tablet is going away or the service is ending: nothing it pressed
  // may stay down for the rest of the desktop, and Wintab clients see its pen
  // leave range.
  ReleaseHeldInput(m_KeyDispatcher, m_PointerHold, m_KeyHost->Input(), *m_Sink);
  // That was its last packet.
  DrawingProtocol().ForgetTablet(m_Handle);
}

void CTablet::ProcessReport(const TabletSnapshot& state, const uint8_t (&record)[ReportQueue::kRecordBytes]) {
  PenEnvironment env = state.Environment;
  env.FineMode.On = Globals().FineModeOn.load(std::memory_order_relaxed) != 0;
  PenContext context{state.Device, state.Settings, m_Pen, m_ApplicationCode, state.LowerButtonRightClick};
  // Notes what the pen output leaves down, for the release when the thread ends.
  PointerHold::Sink sink(m_PointerHold, *m_Sink);
  DecodeReport(context, env, sink, record);
}

}  // namespace corv
