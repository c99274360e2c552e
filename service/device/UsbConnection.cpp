/*
 * Opens a tablet interface and runs the thread that reads it. OpenDevice comes first: it fills in
 * the path, ids, device and report lengths that the rest relies on. Run then finds the size of one
 * report and loops: start a read, wait for it, hand the bytes to the owner. RequestStop ends that
 * loop from another thread through a flag, an event and a cancelled read.
 */
#include "service/device/UsbConnection.h"

#include <cstdio>
#include <vector>


namespace corv {

namespace {
constexpr uint32_t kReadWaitMs = 1000;
constexpr uint32_t kWriteWaitMs = 1000;
constexpr int kOpenTries = 4;
constexpr uint32_t kOpenRetryMs = 200;
constexpr uint16_t kWinUsbVendor = 0x6A3B;
}  // namespace

// Manual reset and initially unset: once set, it stays set, so every later wait on it returns at
// once.
CUsbConnection::CUsbConnection() : m_StopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CUsbConnection::~CUsbConnection() {
  // Members are destroyed in reverse order of declaration, which would close m_StopEvent first;
  // the explicit reset reverses that.
  m_Device.reset();  // before the stop event
}

void CUsbConnection::RequestStop() {
  // The flag is set before the thread is woken, so the loop test sees it after either wake-up.
  StopRequested = 1;
  if (m_StopEvent) SetEvent(m_StopEvent.get());
  if (m_Device) m_Device->CancelRead();
}

int OpenDevice(CUsbConnection& c, const std::u16string& path) {
  if (path.empty()) return 0;
  std::u16string upper = UpperCaseDevicePath(path);
  if (!IsAcceptedDevicePath(upper)) return 0;

  std::copy(upper.begin(), upper.end(), c.DevicePath);  // shorter than kDevicePathUnits: checked above
  c.DevicePath[upper.size()] = 0;
  DevicePathIds ids = ParseDevicePathIds(upper);
  std::copy(std::begin(ids.VendorText), std::end(ids.VendorText), c.ConnectionVendorText);
  std::copy(std::begin(ids.ProductText), std::end(ids.ProductText), c.ConnectionProductText);
  c.UsbVendorId = static_cast<uint16_t>(ids.VendorId);  // accepted paths carry valid ids
  c.UsbProductId = static_cast<uint16_t>(ids.ProductId);

  uint32_t error = 0;
  // A wait follows each failed try, the last included, so a device that never opens costs about 4
  // x 200 = 800 ms besides the tries themselves.
  for (int attempt = 0; attempt < kOpenTries && !c.m_Device; ++attempt) {
    c.m_Device = Backend().Open(upper, OpenMode::Overlapped, error);
    if (!c.m_Device) Sleep(kOpenRetryMs);
  }
  if (!c.m_Device) {
    printf("CreateFileA error code:%d \n", static_cast<int>(error));
    return 0;
  }

  if (c.UsbVendorId == kWinUsbVendor) {
    c.IsWinUsb = 1;
    if (!c.m_Device->InitializeWinUsb()) {
      printf("WinUsb_Initialize error code:%d\n", static_cast<int>(c.m_Device->LastError()));
      // A failed open leaves m_Device null, the state that Run and WriteOutputReport test for.
      c.m_Device.reset();
      return 0;
    }
  }

  HidCapabilities caps;
  // Failure here is not fatal: both lengths stay 0 and the connection still counts as open.
  if (c.m_Device->GetCapabilities(caps)) {
    c.InputReportLength = caps.InputReportLength;
    c.OutputReportLength = caps.OutputReportLength;
  }
  return 1;
}

void CUsbConnection::Run() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  if (!m_Device) return;

  size_t length = 0;
  if (IsWinUsb) {
    uint8_t endpoints = 0;
    if (!m_Device->QueryInterfaceEndpointCount(endpoints)) {
      printf("WinUsb_QueryInterfaceSettings failed to get USB interface.\n");
      return;
    }
    for (uint8_t i = 0; i < endpoints; ++i) {
      UsbPipe pipe;
      if (!m_Device->QueryPipe(i, pipe)) {
        printf("WinUsb_QueryPipeEx failed to get USB pipe.\n");
        return;
      }
      // Bit 7 of a USB endpoint address marks the IN direction: 0x81 is read from, 0x02 is not.
      // The first IN pipe is taken.
      if (pipe.PipeId & 0x80) {
        InPipeId = pipe.PipeId;
        length = pipe.MaximumPacketSize;
        break;
      }
    }
  } else {
    HidCapabilities caps;
    if (!m_Device->GetCapabilities(caps)) return;
    length = caps.InputReportLength;
  }
  // Nothing to read (no IN pipe, or no input reports): the tablet gets no reports.
  if (length == 0) return;

  std::vector<uint8_t> buffer(length);
  bool reading = false;
  while (!StopRequested) {
    // `reading` is true while the device may still write into the buffer. A wait that times out
    // keeps it true, so the buffer is neither cleared nor given to a second read.
    if (!reading) {
      std::fill(buffer.begin(), buffer.end(), 0);
      reading = m_Device->BeginRead(buffer.data(), buffer.size(), IsWinUsb ? InPipeId : 0);
      if (!reading) {
        WaitForSingleObject(m_StopEvent.get(), kReadWaitMs);
        continue;
      }
    }
    ReadStatus status = m_Device->WaitRead(kReadWaitMs);
    if (status == ReadStatus::Pending) continue;  // the same read is waited for again
    reading = false;
    if (status == ReadStatus::Failed) {
      // An unplugged device fails every read until its removal stops us.
      WaitForSingleObject(m_StopEvent.get(), kReadWaitMs);
      continue;
    }
    ReportReceiver* owner = m_Owner;
    // The stop flag is tested again because it may have been set during the wait. The whole buffer
    // is passed on; after a short report its tail holds the zeros filled in before the read.
    if (!StopRequested && owner != nullptr) owner->ReceiveReport(buffer.data(), buffer.size());
  }
  // The buffer is freed when Run returns, so a read still under way has to be over first.
  if (reading) m_Device->FinishRead();
}

bool WriteOutputReport(CUsbConnection& c, const uint8_t* bytes, size_t length) {
  if (!c.m_Device || bytes == nullptr || length == 0) return false;
  return c.m_Device->Write(bytes, length, kWriteWaitMs);
}

}  // namespace corv
