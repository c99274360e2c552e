// What the mapping page and its dialogs reach through the main window: the
// monitor tables, the settings link and the connected tablets' mirrors.
// Dialogs keep the tablet handle they were opened for and look its mirror up
// here each time, so a tablet removed meanwhile is never touched.
#pragma once

#include <windows.h>

#include <cstdint>

namespace corv {

class DeviceMirror;
class MonitorTables;
class SettingsLinkCalls;

class MappingHost {
 public:
  virtual MonitorTables& Monitors() = 0;
  virtual SettingsLinkCalls& Link() = 0;
  // Null when no tablet with this handle is listed (any more).
  virtual DeviceMirror* FindDevice(uint64_t tabletHandle) = 0;
  virtual HWND HostWindow() = 0;

 protected:
  ~MappingHost() = default;
};

}  // namespace corv
