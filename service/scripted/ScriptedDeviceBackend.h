// The device backend of the scripted-tablet service: devices live in memory,
// described by the control channel. Reads wait for the reports a test plays;
// writes are recorded with their time since the device was plugged in.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/device/DeviceBackend.h"
#include "service/scripted/ScriptedTabletDescription.h"

namespace corv::scripted {

struct WrittenReport {
  uint64_t Milliseconds;  // since the device was plugged in
  std::vector<uint8_t> Bytes;
};

struct ScriptedDevice {
  std::string Name;
  ScriptedTabletDescription Description;
  std::u16string Path;
  std::u16string HardwareId;
  bool Plugged = true;
  uint64_t PluggedTick = 0;
  std::deque<std::vector<uint8_t>> Inputs;  // played, not yet read
  std::vector<WrittenReport> Written;
};

class ScriptedDeviceBackend : public DeviceBackend {
 public:
  bool EnumerateHidMembers(std::vector<HidMember>& members) override;
  std::unique_ptr<DeviceIo> Open(const std::u16string& path, OpenMode mode, uint32_t& lastError) override;

  // Adds a device (replacing an unplugged one of the same name); its path in path.
  bool Plug(const std::string& name, const ScriptedTabletDescription& description, std::u16string& path,
            std::string& error);
  // Marks it unplugged: reads and writes fail from now on; its path in path.
  bool Unplug(const std::string& name, std::u16string& path);
  bool PathOf(const std::string& name, std::u16string& path);
  bool Play(const std::string& name, std::vector<uint8_t> report);
  bool Written(const std::string& name, std::vector<WrittenReport>& written);

  // Everything below is used by the devices while the lock is held.
  std::mutex m_Lock;
  std::condition_variable m_Changed;

 private:
  std::map<std::string, std::shared_ptr<ScriptedDevice>> m_Devices;
  std::vector<std::string> m_Order;  // plug order, as enumeration reports it
};

}  // namespace corv::scripted
