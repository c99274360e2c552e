// What the mapping page and its dialogs reach through the main window beyond
// what every page does: any connected tablet's mirror by its handle, and the
// window that owns their dialogs. Dialogs keep the tablet handle they were
// opened for and look its mirror up here each time, so a tablet removed
// meanwhile is never touched.
#pragma once

#include <windows.h>

#include <cstdint>

#include "settings/pages/PageHost.h"

namespace corv {

class MappingHost : public PageHost {
 public:
  // Null when no tablet with this handle is listed (any more).
  virtual DeviceMirror* FindDevice(uint64_t tabletHandle) = 0;
  virtual HWND HostWindow() = 0;

 protected:
  ~MappingHost() = default;
};

}  // namespace corv
