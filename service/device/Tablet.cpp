#include "service/device/Tablet.h"

#include <cstdio>

#include "service/display/MonitorTables.h"
#include "service/pen/ReportProcessing.h"
#include "service/store/SettingsStore.h"
#include "service/device/TabletList.h"
#include "service/device/TabletPcFlags.h"
#include "service/device/UsbConnection.h"
#include "service/device/core/DeviceQuery.h"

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

CTablet::CTablet(CUsbConnection* connection) : m_Connection(connection), m_Handle(NextTabletHandle()) {
  InitTabletFields();
  if (QueryDeviceInfo() != 0) {
    printf("get tablet info error \n");
    return;
  }
  if (m_Device.IsPenDisplay) RefreshMonitors();
  LoadTabletSettings(*this);
  if (UpdateScreenMap(m_Device, m_Settings)) SaveTabletSettings(*this);
  SetTabletPCFlags(*this);

  m_Connection->m_Owner = this;
  m_Connection->Start();
  if (Start()) SetThreadPriority(m_Thread, THREAD_PRIORITY_HIGHEST);
}

CTablet::~CTablet() {
  RequestStop();
  WaitForThreads();
  // Both threads have ended: nothing touches the queue or the connection now.
  delete m_Connection;
  m_Queue.Clear();
  if (m_QueueEvent) CloseHandle(m_QueueEvent);
  if (m_QueueMutex) CloseHandle(m_QueueMutex);
}

void CTablet::RequestStop() {
  m_Stop = 1;
  if (m_Connection) m_Connection->RequestStop();
  if (m_QueueEvent) SetEvent(m_QueueEvent);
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

void CTablet::InitTabletFields() {
  m_Device = DeviceDescription{};
  m_Settings = TabletSettings{};
  m_ApplicationCode = 0;
  m_QueueMutex = CreateMutexW(nullptr, FALSE, nullptr);
  m_QueueEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (m_Connection) {
    m_Device.VendorId = m_Connection->UsbVendorId;
    m_Device.ProductId = m_Connection->UsbProductId;
  }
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
  return result;
}

int CTablet::PushReport(const uint8_t* bytes, size_t length) {
  if (bytes == nullptr || length == 0) return -1;
  WaitForSingleObject(m_QueueMutex, INFINITE);
  m_Queue.Push(bytes, length);
  ReleaseMutex(m_QueueMutex);
  SetEvent(m_QueueEvent);
  return 0;
}

void CTablet::ReceiveReport(const uint8_t* bytes, size_t length) {
  if (!m_Stop) PushReport(bytes, length);
}

void CTablet::Run() {
  uint8_t record[ReportQueue::kRecordBytes];
  while (!m_Stop) {
    WaitForSingleObject(m_QueueMutex, INFINITE);
    bool taken = m_Queue.Pop(record);
    ReleaseMutex(m_QueueMutex);
    if (!taken) {
      WaitForSingleObject(m_QueueEvent, 1);
      continue;
    }
    printf("data:%x %x %x %x %x %x %x %x %x %x\n", record[0], record[1], record[2], record[3], record[4], record[5],
           record[6], record[7], record[8], record[9]);
    ++m_ReportCount;
    ProcessReport(*this, record);
  }
  // Discard what is left; the mutex itself is closed by the destructor once
  // the read thread has ended too, since that thread may still be pushing.
  WaitForSingleObject(m_QueueMutex, INFINITE);
  m_Queue.Clear();
  ReleaseMutex(m_QueueMutex);
  // The tablet is going away or the service is ending: nothing it pressed
  // may stay down for the rest of the desktop.
  ReleaseTabletInput(*this);
}

}  // namespace corv
