// The device backend of the scripted-tablet service: devices live in memory,
// described by the control channel. Reads wait for the reports a test plays;
// writes are recorded with their time since the device was plugged in.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "service/device/DeviceBackend.h"
#include "service/scripted/ScriptedTabletDescription.h"
#include "shared/win/SrwLock.h"

namespace corv::scripted {

struct WrittenReport {
  uint64_t Milliseconds;  // since the device was plugged in
  std::vector<uint8_t> Bytes;
};

// A played report and when it may be read: 0 at once, else the steady
// clock's microseconds (ScriptedClockMicroseconds).
struct PlayedReport {
  uint64_t Due = 0;
  std::vector<uint8_t> Bytes;
};

uint64_t ScriptedClockMicroseconds();

struct ScriptedDevice {
  std::string Name;
  ScriptedTabletDescription Description;
  std::u16string Path;
  std::u16string HardwareId;
  bool Plugged = true;
  uint64_t PluggedTick = 0;
  std::deque<PlayedReport> Inputs;  // played, not yet read
  uint64_t NextDue = 0;             // when the next paced report is due
  // With HoldOpen: the first open as a tablet waits until it is released;
  // every other open goes on at once.
  enum class OpenHold { Armed, Waiting, Released } Hold = OpenHold::Armed;
  std::vector<WrittenReport> Written;
  uint32_t WritesToFail = 0;  // so many of the next writes fail (and are not recorded)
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
  // Whether an open of the device waits to be released (HoldOpen).
  bool OpenIsHeld(const std::string& name);
  // Lets the held open go on (or the first one, when it has not come yet);
  // false for a device that holds no open (no HoldOpen).
  bool ReleaseOpen(const std::string& name);
  // Queues the reports in order. With an interval they are read one every
  // intervalUs microseconds, the first at once (or one interval after the
  // last paced report still queued); without, all at once.
  bool Play(const std::string& name, std::vector<std::vector<uint8_t>> reports, uint32_t intervalUs = 0);
  bool Written(const std::string& name, std::vector<WrittenReport>& written);
  // The device's next `count` writes fail, as a tablet's that does not take them.
  bool FailWrites(const std::string& name, uint32_t count);

  // Everything below is used by the devices while the lock is held.
  // (A slim lock: a paced read waits once per report, and under Wine a
  // std::condition_variable would cost the reading thread a wineserver round
  // trip each time, which a real device's read does not cost twice.)
  SrwMutex m_Lock;
  SrwCondition m_Changed;

 private:
  std::map<std::string, std::shared_ptr<ScriptedDevice>> m_Devices;
  std::vector<std::string> m_Order;  // plug order, as enumeration reports it
};

}  // namespace corv::scripted
