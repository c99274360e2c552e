/*
 * Lists the present HID interfaces and opens one of them as a device object that does the actual
 * I/O. Enumeration yields paths, Open turns a path into a handle, and the object then answers
 * queries and moves reports. HID calls work on the device handle, while descriptor and pipe calls
 * need InitializeWinUsb to have succeeded first. One read runs at a time on shared state, in the
 * order BeginRead, WaitRead, FinishRead; an overlapped write keeps its state to itself and can run
 * beside it.
 */
#include "service/device/RealDeviceBackend.h"

#include <windows.h>
#include <setupapi.h>
// The HID headers declare no C linkage of their own.
extern "C" {
#include <hidsdi.h>
#include <hidpi.h>
}
#include <winusb.h>
#include <usbspec.h>

#include <algorithm>
#include <vector>

#include "shared/win/ScopedHandle.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {

class RealDeviceIo : public DeviceIo {
 public:
  // Takes over the device handle. The event is manual-reset: once a read completes it stays
  // signalled, so repeated waits return at once until BeginRead resets it.
  RealDeviceIo(HANDLE device, bool overlapped)
      : m_Device(device), m_Overlapped(overlapped), m_ReadEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    m_Read.hEvent = m_ReadEvent.get();
  }
  // The WinUSB interface goes before the device handle it was opened on.
  ~RealDeviceIo() override {
    if (m_WinUsb) WinUsb_Free(m_WinUsb);
  }

  bool GetAttributes(HidAttributes& attributes) override {
    HIDD_ATTRIBUTES hid = {};
    // The structure's size has to be filled in before the call.
    hid.Size = sizeof hid;
    if (!HidD_GetAttributes(m_Device.get(), &hid)) return Fail();
    attributes.VendorId = hid.VendorID;
    attributes.ProductId = hid.ProductID;
    attributes.VersionNumber = hid.VersionNumber;
    return true;
  }

  bool GetCapabilities(HidCapabilities& capabilities) override {
    PHIDP_PREPARSED_DATA preparsed = nullptr;
    if (!HidD_GetPreparsedData(m_Device.get(), &preparsed)) return Fail();
    HIDP_CAPS caps = {};
    // The status is kept so that the preparsed data is freed on success and failure alike.
    // HidP_GetCaps reports through this status and not the thread's last error, hence the plain
    // false below.
    NTSTATUS status = HidP_GetCaps(preparsed, &caps);
    HidD_FreePreparsedData(preparsed);
    if (status != HIDP_STATUS_SUCCESS) return false;
    capabilities.UsagePage = caps.UsagePage;
    capabilities.Usage = caps.Usage;
    capabilities.InputReportLength = caps.InputReportByteLength;
    capabilities.OutputReportLength = caps.OutputReportByteLength;
    return true;
  }

  bool GetIndexedString(uint32_t index, uint8_t* buffer, size_t bytes) override {
    return HidD_GetIndexedString(m_Device.get(), index, buffer, static_cast<ULONG>(bytes)) ? true : Fail();
  }

  bool InitializeWinUsb() override { return WinUsb_Initialize(m_Device.get(), &m_WinUsb) ? true : Fail(); }

  bool GetStringDescriptor(uint8_t index, uint16_t languageId, uint8_t* buffer, size_t bytes,
                           size_t* transferred) override {
    ULONG received = 0;
    // Without a WinUSB handle the call is skipped and the method fails. On success the reported
    // length is capped at the buffer size, so callers can use it as a bound.
    if (!m_WinUsb || !WinUsb_GetDescriptor(m_WinUsb, USB_STRING_DESCRIPTOR_TYPE, index, languageId, buffer,
                                           static_cast<ULONG>(bytes), &received)) {
      return Fail();
    }
    *transferred = std::min<size_t>(received, bytes);
    return true;
  }

  bool QueryInterfaceEndpointCount(uint8_t& endpoints) override {
    USB_INTERFACE_DESCRIPTOR descriptor = {};
    if (!m_WinUsb || !WinUsb_QueryInterfaceSettings(m_WinUsb, 0, &descriptor)) return Fail();
    endpoints = descriptor.bNumEndpoints;
    return true;
  }

  bool QueryPipe(uint8_t pipeIndex, UsbPipe& pipe) override {
    WINUSB_PIPE_INFORMATION information = {};
    if (!m_WinUsb || !WinUsb_QueryPipe(m_WinUsb, 0, pipeIndex, &information)) return Fail();
    pipe.PipeId = information.PipeId;
    pipe.MaximumPacketSize = information.MaximumPacketSize;
    return true;
  }

  bool BeginRead(uint8_t* buffer, size_t length, uint8_t pipeId) override {
    ResetEvent(m_Read.hEvent);
    // WaitRead and FinishRead must ask the same interface that started the read, WinUSB for a
    // non-zero pipe and the file API for 0.
    m_ReadPipe = pipeId;
    BOOL done = pipeId != 0 ? WinUsb_ReadPipe(m_WinUsb, pipeId, buffer, static_cast<ULONG>(length), nullptr, &m_Read)
                            : ReadFile(m_Device.get(), buffer, static_cast<DWORD>(length), nullptr, &m_Read);
    if (done) return true;  // completed at once; the event is set
    // A pending read counts as started: the system goes on using the buffer and m_Read after this
    // returns.
    return GetLastError() == ERROR_IO_PENDING ? true : Fail();
  }

  ReadStatus WaitRead(uint32_t timeoutMs) override {
    DWORD wait = WaitForSingleObject(m_Read.hEvent, timeoutMs);
    // A timeout leaves the read running, so the caller may wait again but must not reuse the
    // buffer yet.
    if (wait == WAIT_TIMEOUT) return ReadStatus::Pending;
    DWORD transferred = 0;
    BOOL ok = m_ReadPipe != 0 ? WinUsb_GetOverlappedResult(m_WinUsb, &m_Read, &transferred, FALSE)
                              : GetOverlappedResult(m_Device.get(), &m_Read, &transferred, FALSE);
    return ok ? ReadStatus::Completed : ReadStatus::Failed;
  }

  void FinishRead() override {
    // Cancelling is only a request. The waiting calls below (TRUE) return once the system has let
    // go of the buffer and m_Read; a read that has already completed makes them return at once.
    CancelIoEx(m_Device.get(), &m_Read);
    DWORD transferred = 0;
    if (m_ReadPipe != 0) {
      WinUsb_GetOverlappedResult(m_WinUsb, &m_Read, &transferred, TRUE);
    } else {
      GetOverlappedResult(m_Device.get(), &m_Read, &transferred, TRUE);
    }
  }

  // Does not wait, so the reading thread still has to collect the result before it frees the
  // buffer.
  void CancelRead() override { CancelIoEx(m_Device.get(), &m_Read); }

  bool Write(const uint8_t* bytes, size_t length, uint32_t timeoutMs) override {
    // On a synchronous handle WriteFile returns when the write has ended, so timeoutMs plays no
    // part.
    if (!m_Overlapped) {
      DWORD written = 0;
      return WriteFile(m_Device.get(), bytes, static_cast<DWORD>(length), &written, nullptr) ? true : Fail();
    }
    // Each call has its own event and OVERLAPPED, so simultaneous writes cannot take each other's
    // completion for their own.
    ScopedHandle writeEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!writeEvent) return Fail();
    OVERLAPPED write = {};
    write.hEvent = writeEvent.get();
    bool ok = false;
    if (WriteFile(m_Device.get(), bytes, static_cast<DWORD>(length), nullptr, &write) ||
        GetLastError() == ERROR_IO_PENDING) {
      DWORD wait = WaitForSingleObject(write.hEvent, timeoutMs);
      DWORD transferred = 0;
      if (wait != WAIT_OBJECT_0) {
        CancelIoEx(m_Device.get(), &write);
        // The OVERLAPPED lives on this stack and the bytes belong to the caller, so the cancelled
        // write must end before returning. The result stays false.
        GetOverlappedResult(m_Device.get(), &write, &transferred, TRUE);
      } else {
        ok = GetOverlappedResult(m_Device.get(), &write, &transferred, FALSE) != FALSE;
      }
    }
    if (!ok) m_LastError = GetLastError();
    return ok;
  }

  uint32_t LastError() override { return m_LastError; }

 private:
  // Call it straight after the failing system call, before another call can replace the thread's
  // last error.
  bool Fail() {
    m_LastError = GetLastError();
    return false;
  }

  ScopedHandle m_Device;
  bool m_Overlapped;
  ScopedHandle m_ReadEvent;
  WINUSB_INTERFACE_HANDLE m_WinUsb = nullptr;
  OVERLAPPED m_Read = {};
  uint8_t m_ReadPipe = 0;
  uint32_t m_LastError = 0;
};

// Asks twice: the first call has no buffer and only yields the size needed, the second fills a
// buffer of that size.
bool ReadInterfacePath(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& interfaceData, std::u16string& path) {
  DWORD size = 0;
  SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, nullptr, 0, &size, nullptr);
  // The size stays 0 when the first call yields none; sizes above 65536 bytes are refused too.
  if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) || size > 64 * 1024) return false;
  std::vector<uint8_t> storage(size + sizeof(wchar_t), 0);
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
  // This is the size of the fixed structure, not of the buffer; the call fails with any other
  // value.
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
  if (!SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, detail, size, nullptr, nullptr)) return false;
  // The extra zeroed unit after the buffer bounds the text.
  path.assign(reinterpret_cast<const char16_t*>(detail->DevicePath));
  return true;
}

}  // namespace

bool RealDeviceBackend::EnumerateHidMembers(std::vector<HidMember>& members) {
  members.clear();
  GUID hidClass;
  HidD_GetHidGuid(&hidClass);
  HDEVINFO set = SetupDiGetClassDevsW(&hidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) return false;
  // One index walks two lists, devices and interfaces, until both have ended. With 3 devices and 2
  // interfaces, index 2 gives a member without a path and index 3 stops the loop.
  for (DWORD index = 0;; ++index) {
    SP_DEVINFO_DATA info = {};
    info.cbSize = sizeof info;
    SP_DEVICE_INTERFACE_DATA interfaceData = {};
    interfaceData.cbSize = sizeof interfaceData;
    bool hasMember = SetupDiEnumDeviceInfo(set, index, &info) != FALSE;
    bool hasInterface = SetupDiEnumDeviceInterfaces(set, nullptr, &hidClass, index, &interfaceData) != FALSE;
    if (!hasMember && !hasInterface) break;
    HidMember member;
    if (hasMember) {
      wchar_t hardwareId[260] = {};  // 520 bytes
      // Passing 518 of the 520 bytes keeps the last unit zero, so the text is always terminated. A
      // longer id list fails and leaves HasHardwareId false.
      if (SetupDiGetDeviceRegistryPropertyW(set, &info, SPDRP_HARDWAREID, nullptr,
                                            reinterpret_cast<BYTE*>(hardwareId), sizeof hardwareId - sizeof(wchar_t),
                                            nullptr)) {
        member.HasHardwareId = true;
        member.HardwareId.assign(reinterpret_cast<const char16_t*>(hardwareId));  // the first string
      }
    }
    if (hasInterface) {
      member.HasInterfacePath = ReadInterfacePath(set, interfaceData, member.InterfacePath);
      if (!member.HasInterfacePath) member.InterfaceError = GetLastError();
    }
    members.push_back(std::move(member));
  }
  SetupDiDestroyDeviceInfoList(set);
  return true;
}

std::unique_ptr<DeviceIo> RealDeviceBackend::Open(const std::u16string& path, OpenMode mode, uint32_t& lastError) {
  bool overlapped = mode == OpenMode::Overlapped;
  // The overlapped flag must match what RealDeviceIo is told below, since Write picks its method
  // by it.
  HANDLE device = CreateFileW(Wide(path.c_str()), GENERIC_READ | GENERIC_WRITE,
                              overlapped ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, overlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) {
    lastError = GetLastError();
    return nullptr;
  }
  return std::make_unique<RealDeviceIo>(device, overlapped);
}

}  // namespace corv
