/*
 * Plays the part of the device layer with tablets that exist only in memory. The control side
 * plugs them in, queues input and reads back what was written; the service side enumerates them,
 * opens them by path and does its I/O through a ScriptedDeviceIo. One lock, m_Lock, guards the
 * device records of both sides, and m_Changed wakes waiting reads and held opens, which then check
 * their own condition again. An open handle shares ownership of its record, so it stays usable,
 * and reports failure, after the device is unplugged or its name is plugged in anew.
 */
#include "service/scripted/ScriptedDeviceBackend.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "service/device/core/DevicePath.h"

namespace corv::scripted {

namespace {

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Pads with zeros to the given width, so 5 with 4 digits gives "0005"; a wider value is not cut.
std::string HexId(uint32_t value, int digits) {
  char text[16];
  snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// One open handle, with at most one read outstanding. The order is BeginRead, then WaitRead until
// it no longer returns Pending; FinishRead drops a read that is to be given up. It refers to the
// backend's lock and condition, so the backend must outlive it.
class ScriptedDeviceIo : public DeviceIo {
 public:
  ScriptedDeviceIo(ScriptedDeviceBackend& backend, std::shared_ptr<ScriptedDevice> device)
      : m_Backend(backend), m_DeviceData(std::move(device)) {}

  bool GetAttributes(HidAttributes& attributes) override {
    std::lock_guard<SrwMutex> lock(m_Backend.m_Lock);
    if (!Present()) return Fail(ERROR_DEVICE_NOT_CONNECTED);
    attributes.VendorId = Description().VendorId;
    attributes.ProductId = Description().ProductId;
    return true;
  }

  bool GetCapabilities(HidCapabilities& caps) override {
    std::lock_guard<SrwMutex> lock(m_Backend.m_Lock);
    if (!Present() || !Description().HasHidCapabilities) return Fail(ERROR_INVALID_FUNCTION);
    caps.UsagePage = Description().UsagePage;
    caps.InputReportLength = Description().InputReportLength;
    caps.OutputReportLength = Description().OutputReportLength;
    return true;
  }

  bool GetIndexedString(uint32_t index, uint8_t* buffer, size_t bytes) override {
    std::lock_guard<SrwMutex> lock(m_Backend.m_Lock);
    if (!Present() || !Description().HasHidCapabilities) return Fail(ERROR_INVALID_FUNCTION);
    auto it = Description().IndexedStrings.find(index);
    if (it == Description().IndexedStrings.end()) return Fail(ERROR_GEN_FAILURE);
    // Copies no more than either side holds and does not report the count: for a string of 30
    // bytes in a larger buffer, the bytes after the 30th stay as the caller left them.
    std::memcpy(buffer, it->second.data(), std::min(bytes, it->second.size()));
    return true;
  }

  bool InitializeWinUsb() override {
    std::lock_guard<SrwMutex> lock(m_Backend.m_Lock);
    if (!Present() || Description().WinUsbFails) return Fail(ERROR_NOT_SUPPORTED);
    // Kept per handle and not per device, so each open needs its own InitializeWinUsb before the
    // descriptor and pipe queries succeed.
    m_WinUsb = true;
    return true;
  }

  bool GetStringDescriptor(uint8_t index, uint16_t, uint8_t* buffer, size_t bytes, size_t* transferred) override {
    std::lock_guard<SrwMutex> lock(m_Backend.m_Lock);
    if (!Present() || !m_WinUsb) return Fail(ERROR_INVALID_HANDLE);
    auto it = Description().Descriptors.find(index);
    if (it == Description().Descriptors.end()) return Fail(ERROR_GEN_FAILURE);
    size_t count = std::min(bytes, it->second.size());
    std::memcpy(buffer, it->second.data(), count);
    *transferred = count;
    return true;
  }

  bool QueryInterfaceEndpointCount(uint8_t& endpoints) override {
    if (!m_WinUsb) return Fail(ERROR_INVALID_HANDLE);
    endpoints = 2;
    return true;
  }

  bool QueryPipe(uint8_t pipeIndex, UsbPipe& pipe) override {
    std::lock_guard<SrwMutex> lock(m_Backend.m_Lock);
    if (!m_WinUsb || pipeIndex > 1) return Fail(ERROR_INVALID_PARAMETER);
    // An OUT pipe first, so that the reader has to look for the IN pipe.
    pipe.PipeId = pipeIndex == 0 ? 0x02 : 0x81;
    // The IN pipe's packet size is the input report length, so a buffer of one packet holds a
    // whole report.
    pipe.MaximumPacketSize = pipeIndex == 0 ? 64 : Description().InputReportLength;
    return true;
  }

  bool BeginRead(uint8_t* buffer, size_t length, uint8_t) override {
    std::lock_guard<SrwMutex> lock(m_Backend.m_Lock);
    if (!Present()) return Fail(ERROR_DEVICE_NOT_CONNECTED);
    // Only notes the buffer; WaitRead fills it. The caller must keep it alive until the read has
    // ended.
    m_Buffer = buffer;
    m_Length = length;
    m_Reading = true;
    return true;
  }

  // Completed and Failed end the read. Pending leaves it outstanding, so the caller can wait again
  // without another BeginRead.
  ReadStatus WaitRead(uint32_t timeoutMs) override {
    std::lock_guard<SrwMutex> lock(m_Backend.m_Lock);
    if (!m_Reading) return ReadStatus::Failed;
    const uint64_t deadline = ScriptedClockMicroseconds() + uint64_t{timeoutMs} * 1000;
    for (;;) {
      // Checked before the queue, so reports still queued at an unplug are not delivered. The
      // cancel flag is cleared here so that it ends this read and not the next one.
      if (m_Cancelled || !Present()) {
        m_Cancelled = false;
        m_Reading = false;
        m_LastError = ERROR_OPERATION_ABORTED;
        return ReadStatus::Failed;
      }
      const uint64_t now = ScriptedClockMicroseconds();
      const bool queued = !m_DeviceData->Inputs.empty();
      // Only the front report is looked at, which keeps the order: an unpaced report (due time 0)
      // behind a paced one waits its turn.
      if (queued && m_DeviceData->Inputs.front().Due <= now) break;
      const uint64_t until = queued ? std::min(m_DeviceData->Inputs.front().Due, deadline) : deadline;
      // Comes after the queue check, so a timeout of 0 still delivers a report that is due. Past
      // this line both the due time and the deadline lie ahead, so the subtraction below cannot
      // wrap; 1200 microseconds left become a wait of 2 ms.
      if (now >= deadline) return ReadStatus::Pending;
      // Whole milliseconds, rounded up: a paced report is read at most a
      // millisecond late, and later ones keep their own due times.
      m_Backend.m_Changed.Wait(m_Backend.m_Lock, static_cast<DWORD>((until - now + 999) / 1000));
    }
    const std::vector<uint8_t>& report = m_DeviceData->Inputs.front().Bytes;
    // A report longer than the buffer is cut and its rest is lost with the pop. The copy must come
    // before the pop, because report refers to the queue's front element.
    std::memcpy(m_Buffer, report.data(), std::min(m_Length, report.size()));
    m_DeviceData->Inputs.pop_front();
    m_Reading = false;
    return ReadStatus::Completed;
  }

  void FinishRead() override {
    std::lock_guard<SrwMutex> lock(m_Backend.m_Lock);
    // Also clears a cancel that no WaitRead has consumed, which would otherwise abort the next
    // read.
    m_Reading = false;
    m_Cancelled = false;
  }

  void CancelRead() override {
    {
      std::lock_guard<SrwMutex> lock(m_Backend.m_Lock);
      // Without an outstanding read the cancel is ignored, since the flag would otherwise fail a
      // later read.
      if (m_Reading) m_Cancelled = true;
    }
    // The condition is shared by all devices, so everyone is woken; waiters not concerned go back
    // to sleep.
    m_Backend.m_Changed.WakeAll();
  }

  bool Write(const uint8_t* bytes, size_t length, uint32_t) override {
    std::lock_guard<SrwMutex> lock(m_Backend.m_Lock);
    if (!Present()) return Fail(ERROR_DEVICE_NOT_CONNECTED);
    // Counts down one per attempt. Attempts on an unplugged device return earlier and do not use
    // up the count.
    if (m_DeviceData->WritesToFail != 0) {
      --m_DeviceData->WritesToFail;
      return Fail(ERROR_GEN_FAILURE);
    }
    m_DeviceData->Written.push_back({GetTickCount64() - m_DeviceData->PluggedTick,
                                     std::vector<uint8_t>(bytes, bytes + length)});
    return true;
  }

  uint32_t LastError() override { return m_LastError; }

 private:
  bool Present() const { return m_DeviceData->Plugged; }
  const ScriptedTabletDescription& Description() const { return m_DeviceData->Description; }
  bool Fail(uint32_t error) {
    m_LastError = error;
    return false;
  }

  ScriptedDeviceBackend& m_Backend;
  std::shared_ptr<ScriptedDevice> m_DeviceData;
  bool m_WinUsb = false;
  uint8_t* m_Buffer = nullptr;
  size_t m_Length = 0;
  bool m_Reading = false;
  bool m_Cancelled = false;
  uint32_t m_LastError = 0;
};

}  // namespace

// Whole seconds and the remainder are converted separately, because multiplying the full tick
// count by 1000000 could overflow 64 bits. At 10000000 ticks a second, 25000005 ticks give 2000000
// + 500000 microseconds, with the fraction dropped.
uint64_t ScriptedClockMicroseconds() {
  static const uint64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<uint64_t>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  const uint64_t ticks = static_cast<uint64_t>(t.QuadPart);
  return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

bool ScriptedDeviceBackend::EnumerateHidMembers(std::vector<HidMember>& members) {
  std::lock_guard<SrwMutex> lock(m_Lock);
  members.clear();
  for (const std::string& name : m_Order) {
    // The lookup finds an entry for each name in m_Order, because Plug enters a name in both
    // containers under the same lock.
    const ScriptedDevice& device = *m_Devices[name];
    if (!device.Plugged) continue;
    HidMember member;
    member.HasHardwareId = true;
    member.HardwareId = device.HardwareId;
    member.HasInterfacePath = true;
    member.InterfacePath = device.Path;
    members.push_back(member);
  }
  return true;
}

std::unique_ptr<DeviceIo> ScriptedDeviceBackend::Open(const std::u16string& path, OpenMode mode, uint32_t& lastError) {
  std::unique_lock<SrwMutex> lock(m_Lock);
  // Both sides are put in upper case, so the letter case of the path does not matter. Unplugged
  // devices are passed over, and lastError is set only when nothing matches.
  std::u16string upper = UpperCaseDevicePath(path);
  for (auto& [name, device] : m_Devices) {
    if (device->Plugged && UpperCaseDevicePath(device->Path) == upper) {
      auto opened = std::make_unique<ScriptedDeviceIo>(*this, device);
      // Opened: the device may be unplugged during the hold, as a real one
      // may go between its open and the service's first request.
      if (mode == OpenMode::Overlapped && device->Description.HoldOpen &&
          device->Hold == ScriptedDevice::OpenHold::Armed) {
        // Only the first overlapped open is held, as the state never returns to Armed for this
        // record. The wait gives up m_Lock while it sleeps, so that other commands, ReleaseOpen
        // among them, can run. An unplug wakes it but does not end the hold.
        device->Hold = ScriptedDevice::OpenHold::Waiting;
        while (device->Hold == ScriptedDevice::OpenHold::Waiting) m_Changed.Wait(m_Lock, INFINITE);
      }
      return opened;
    }
  }
  lastError = ERROR_FILE_NOT_FOUND;
  return nullptr;
}

bool ScriptedDeviceBackend::Plug(const std::string& name, const ScriptedTabletDescription& description,
                                 std::u16string& path, std::string& error) {
  // The name becomes part of the generated path, so characters with a meaning there, such as '#'
  // or '&', are refused.
  if (name.empty() || name.size() > 32 ||
      !std::all_of(name.begin(), name.end(), [](char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; })) {
    error = "a device name is 1 to 32 letters, digits, '_' or '-'";
    return false;
  }
  auto device = std::make_shared<ScriptedDevice>();
  device->Name = name;
  device->Description = description;
  // Vendor 0x6A1D, product 5 and interface 0 give "VID_6A1D&PID_0005&MI_00".
  std::string ids = "VID_" + HexId(description.VendorId, 4) + "&PID_" + HexId(description.ProductId, 4) + "&MI_" +
                    HexId(description.Interface, 2);
  device->HardwareId = Widen("HID\\" + ids);
  // Lower case, as the system reports interface paths.
  std::string generated = "\\\\?\\hid#" + ids + "#7&" + name + "&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
  for (char& c : generated) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  device->Path = Widen(description.Path.empty() ? generated : description.Path);
  device->PluggedTick = GetTickCount64();
  std::lock_guard<SrwMutex> lock(m_Lock);
  auto it = m_Devices.find(name);
  if (it != m_Devices.end() && it->second->Plugged) {
    error = "already plugged in: " + name;
    return false;
  }
  // A name used before keeps its place in the order and is not listed twice.
  if (it == m_Devices.end()) m_Order.push_back(name);
  // Replugging puts a fresh record in place of the old one, with empty input and written lists.
  // Handles opened earlier keep the old record and go on failing as unplugged.
  m_Devices[name] = device;
  path = device->Path;
  return true;
}

bool ScriptedDeviceBackend::Unplug(const std::string& name, std::u16string& path) {
  {
    std::lock_guard<SrwMutex> lock(m_Lock);
    auto it = m_Devices.find(name);
    if (it == m_Devices.end() || !it->second->Plugged) return false;
    // The record itself stays, so PathOf and Written still answer for the name. The wake below
    // lets a waiting read notice the change at once instead of at its timeout.
    it->second->Plugged = false;
    path = it->second->Path;
  }
  m_Changed.WakeAll();
  return true;
}

bool ScriptedDeviceBackend::PathOf(const std::string& name, std::u16string& path) {
  std::lock_guard<SrwMutex> lock(m_Lock);
  auto it = m_Devices.find(name);
  if (it == m_Devices.end()) return false;
  path = it->second->Path;
  return true;
}

bool ScriptedDeviceBackend::OpenIsHeld(const std::string& name) {
  std::lock_guard<SrwMutex> lock(m_Lock);
  auto it = m_Devices.find(name);
  return it != m_Devices.end() && it->second->Hold == ScriptedDevice::OpenHold::Waiting;
}

bool ScriptedDeviceBackend::ReleaseOpen(const std::string& name) {
  {
    std::lock_guard<SrwMutex> lock(m_Lock);
    auto it = m_Devices.find(name);
    if (it == m_Devices.end() || !it->second->Description.HoldOpen) return false;
    // A release that comes before any open also counts: the state goes from Armed straight to
    // Released, and the later open does not wait.
    it->second->Hold = ScriptedDevice::OpenHold::Released;
  }
  m_Changed.WakeAll();
  return true;
}

bool ScriptedDeviceBackend::Play(const std::string& name, std::vector<std::vector<uint8_t>> reports,
                                 uint32_t intervalUs) {
  {
    std::lock_guard<SrwMutex> lock(m_Lock);
    auto it = m_Devices.find(name);
    if (it == m_Devices.end() || !it->second->Plugged) return false;
    ScriptedDevice& device = *it->second;
    const uint64_t now = ScriptedClockMicroseconds();
    // A new stream starts now; a further Play while reports are still queued continues the rhythm.
    // With an interval of 5000, three reports played at 1000000 fall due at 1000000, 1005000 and
    // 1010000, and the next call carries on at 1015000. Once the queue has drained or that time
    // has passed, it starts from now again.
    if (intervalUs != 0 && (device.Inputs.empty() || device.NextDue < now)) device.NextDue = now;
    for (std::vector<uint8_t>& report : reports) {
      uint64_t due = 0;
      if (intervalUs != 0) {
        due = device.NextDue;
        device.NextDue += intervalUs;
      }
      device.Inputs.push_back({due, std::move(report)});
    }
  }
  m_Changed.WakeAll();
  return true;
}

bool ScriptedDeviceBackend::Written(const std::string& name, std::vector<WrittenReport>& written) {
  std::lock_guard<SrwMutex> lock(m_Lock);
  auto it = m_Devices.find(name);
  if (it == m_Devices.end()) return false;
  // Copies the list under the lock, so the caller can format it while the service goes on writing.
  written = it->second->Written;
  return true;
}

bool ScriptedDeviceBackend::FailWrites(const std::string& name, uint32_t count) {
  std::lock_guard<SrwMutex> lock(m_Lock);
  auto it = m_Devices.find(name);
  if (it == m_Devices.end() || !it->second->Plugged) return false;
  // Replaces the remaining count instead of adding to it, so 0 lets writes succeed again.
  it->second->WritesToFail = count;
  return true;
}

}  // namespace corv::scripted
