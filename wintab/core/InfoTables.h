// The answers of WTInfoA and WTInfoW: interface, status, the two default
// contexts, the device, six cursors and one extension. Most answers are
// constants; the device's extents and pressure come from the section header,
// the open-context count from its slots, the system rectangles from the
// current virtual screen.
#pragma once

#include <cstdint>

#include "shared/core/DrawProtocol.h"
#include "wintab/core/WintabConstants.h"

namespace corv::wintab {

struct VirtualScreen {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// A query's answer built in memory of the library's own: the bytes it
// writes at the caller's output and the value it returns (category 0 returns
// the largest size and writes nothing).
struct InfoAnswer {
  uint32_t Result = 0;
  uint32_t Size = 0;
  uint8_t Bytes[kInfoMaxSize];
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
  // The answer to a query with an output, built without touching the output.
  void Answer(uint32_t category, uint32_t index, bool wide, const DrawProtocolMap* map, const VirtualScreen& screen,
              InfoAnswer& answer);

  const LOGCONTEXTW& DefaultContext() const { return m_DefaultContext; }
  const LOGCONTEXTW& DefaultSystemContext() const { return m_DefaultSystemContext; }

 private:
  LOGCONTEXTW m_DefaultContext;
  LOGCONTEXTW m_DefaultSystemContext;
};

// Number of open context slots, system-wide.
uint32_t CountOpenContexts(const DrawProtocolMap& map);

}  // namespace corv::wintab
