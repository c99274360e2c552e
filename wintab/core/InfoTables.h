// The answers of WTInfoA and WTInfoW: interface, status, the two default
// contexts, the device, six cursors and one extension. Most answers are
// constants; the device's extents and pressure come from the section header,
// the open-context count from its slots, the system rectangles from the
// current virtual screen.
#pragma once

#include <cstdint>

#include "shared/core/DrawProtocol.h"

namespace corv::wintab {

struct VirtualScreen {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// Per-process tables: one process's queries never see another's changes.
class InfoTables {
 public:
  InfoTables();

  // Fixed values of the default context and the input extents of both
  // default contexts from the section header; run once a view exists.
  void InitDefaultContext(const DrawProtocolMap& map);

  // Writes the item at output and returns its size; 0 for an unknown item.
  // A null output asks for the size of the largest answer. Without a section
  // (map null) nothing is answered.
  uint32_t Query(uint32_t category, uint32_t index, void* output, bool wide, const DrawProtocolMap* map,
                 const VirtualScreen& screen);

  const LOGCONTEXTW& DefaultContext() const { return m_DefaultContext; }
  const LOGCONTEXTW& DefaultSystemContext() const { return m_DefaultSystemContext; }

 private:
  LOGCONTEXTW m_DefaultContext;
  LOGCONTEXTW m_DefaultSystemContext;
};

// Number of open context slots, system-wide.
uint32_t CountOpenContexts(const DrawProtocolMap& map);

}  // namespace corv::wintab
