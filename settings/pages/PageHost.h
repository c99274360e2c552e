// What a page of the main window reaches through it: the settings link, the
// monitor tables and the tablet the pages show. The main window implements
// it; a test can stand in for it.
#pragma once

namespace corv {

class DeviceMirror;
class MonitorTables;
class SettingsLinkCalls;

class PageHost {
 public:
  virtual SettingsLinkCalls& Link() = 0;
  virtual MonitorTables& Monitors() = 0;
  // The tablet the pages show; null while none is connected.
  virtual DeviceMirror* CurrentDevice() = 0;

 protected:
  ~PageHost() = default;
};

}  // namespace corv
