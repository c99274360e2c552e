/*
 * Answers an information query by appending packed bytes to an AnswerWriter, one writer function
 * per category, and copying them out at the end. In most categories index 0 gives the whole record
 * and a higher index one item of it; an index that no branch handles writes nothing, which turns
 * into the result 0. The two default contexts are kept in wide form and cut down to 8-bit names on
 * the way out. Answer refreshes their screen rectangles in place, so calls on one object must not
 * overlap.
 */
#include "wintab/core/InfoTables.h"

#include <cstring>

#include "wintab/core/WintabConstants.h"

namespace corv::wintab {
namespace {

constexpr uint32_t kPacketRate = 230;
constexpr uint32_t kAllPacketData = 0x15FF;
// FIX32 keeps the whole part in the high 16 bits: 5080 is 0x13D8, which gives 0x13D80000 below.
constexpr uint32_t kFix32One = 0x10000;
constexpr uint32_t TU_INCHES = 1;
constexpr uint32_t TU_CIRCLE = 3;
constexpr uint32_t kResolution5080 = 0x13D80000;  // 5080.0 as FIX32
constexpr uint32_t kResolution3600 = 0x0E100000;  // 3600.0 as FIX32

// Builds one answer in a buffer of the largest answer's size; texts go out in
// the 8-bit or UTF-16 form with their terminator.
class AnswerWriter {
 public:
  explicit AnswerWriter(bool wide) : m_Wide(wide) {}

  void Bytes(const void* data, uint32_t size) {
    // m_Size never passes the buffer's size, so this difference cannot wrap, whereas m_Size + size
    // could. After one refused write CopyTo returns 0, so a truncated answer never goes out.
    if (size > sizeof m_Buffer - m_Size) {  // cannot happen with the fixed tables
      m_Overflow = true;
      return;
    }
    std::memcpy(m_Buffer + m_Size, data, size);
    m_Size += size;
  }
  void U8(uint8_t v) { Bytes(&v, 1); }
  void U16(uint16_t v) { Bytes(&v, 2); }
  void U32(uint32_t v) { Bytes(&v, 4); }
  void Zeros(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) U8(0);
  }
  // An ASCII text and its terminator.
  void Text(const char* text) {
    // The end test comes after the write, so the terminator is sent too: "WINTAB" takes 7 bytes,
    // or 14 when wide.
    for (const char* p = text;; ++p) {
      if (m_Wide) {
        U16(static_cast<uint8_t>(*p));
      } else {
        U8(static_cast<uint8_t>(*p));
      }
      if (*p == 0) break;
    }
  }
  void Axis(int32_t min, int32_t max, uint32_t units, uint32_t resolution) {
    U32(static_cast<uint32_t>(min));
    U32(static_cast<uint32_t>(max));
    U32(units);
    U32(resolution);
  }
  bool Wide() const { return m_Wide; }

  uint32_t CopyTo(void* output) const {
    if (m_Overflow || m_Size == 0) return 0;
    std::memcpy(output, m_Buffer, m_Size);
    return m_Size;
  }

 private:
  bool m_Wide;
  bool m_Overflow = false;
  uint32_t m_Size = 0;
  uint8_t m_Buffer[kInfoMaxSize] = {};
};

// Copies at most 39 characters, so the zeroed field always keeps a terminator. The whole field is
// cleared because all of it is sent to the caller.
void SetName(LOGCONTEXTW& context, const char* name) {
  std::memset(context.lcName, 0, sizeof context.lcName);
  for (size_t i = 0; name[i] != 0 && i + 1 < 40; ++i) context.lcName[i] = static_cast<char16_t>(name[i]);
}

// Clears the whole record, so it has to run before SetName and before any field of its own is set.
// The input extents are defaults that InitDefaultContext replaces with those of the section.
void FillCommon(LOGCONTEXTW& c) {
  std::memset(&c, 0, sizeof c);
  c.lcMsgBase = WT_DEFBASE;
  c.lcPktRate = kPacketRate;
  c.lcMoveMask = 0x5C0;
  c.lcBtnDnMask = 0xFFFFFFFF;
  c.lcBtnUpMask = 0xFFFFFFFF;
  c.lcInExtX = static_cast<int32_t>(kDrawExtentX);
  c.lcInExtY = static_cast<int32_t>(kDrawExtentY);
  c.lcSensX = c.lcSensY = c.lcSensZ = kFix32One;
  c.lcSysSensX = c.lcSysSensY = kFix32One;
}

void SetSystemRect(LOGCONTEXTW& c, const VirtualScreen& screen) {
  c.lcSysOrgX = screen.Left;
  c.lcSysOrgY = screen.Top;
  c.lcSysExtX = screen.Width;
  c.lcSysExtY = screen.Height;
}

// The whole record, or one field of it, in the asked form.
void WriteContextItem(AnswerWriter& w, const LOGCONTEXTW& c, uint32_t index) {
  // From lcOptions on, the fields are sent as the same bytes in both forms; only the name before
  // them differs in width.
  const auto* fields = reinterpret_cast<const uint8_t*>(&c) + offsetof(LOGCONTEXTW, lcOptions);
  if (index == 0 || index == 1) {
    if (w.Wide()) {
      w.Bytes(c.lcName, sizeof c.lcName);
    } else {
      // Dropping the high byte loses nothing, as the names set here are ASCII.
      for (char16_t ch : c.lcName) w.U8(static_cast<uint8_t>(ch));
    }
    if (index == 0) w.Bytes(fields, kContextFieldBytes);
    return;
  }
  // Index 2 is lcOptions at offset 0, and index 34 is the four bytes at offset 128.
  if (index >= 2 && index <= 34) w.Bytes(fields + 4 * (index - 2), 4);
}

// Items follow each other without padding, so the numbers may be unaligned: the whole record is 7
// + 2 + 2 + 28 = 39 bytes in the 8-bit form and 46 in the wide one.
void WriteInterface(AnswerWriter& w, uint32_t index) {
  const uint32_t items[] = {1, 6, 30, 0xC00F, 440, 1, 8};  // IFC_NDEVICES .. IFC_NMANAGERS
  if (index == 0 || index == 1) w.Text("WINTAB");
  if (index == 0 || index == 2) w.U16(0x0104);
  if (index == 0 || index == 3) w.U16(0x0150);
  for (uint32_t i = 4; i <= 10; ++i) {
    if (index == 0 || index == i) w.U32(items[i - 4]);
  }
}

// Index 1 is the open-context count taken for this query; index 0 gives all eight values, 32
// bytes.
void WriteStatus(AnswerWriter& w, uint32_t index, uint32_t openContexts) {
  const uint32_t items[] = {openContexts, 1, kPacketRate, 0x1C0, 1, 1, 0xFFFFFFFF, 7};
  for (uint32_t i = 1; i <= 8; ++i) {
    if (index == 0 || index == i) w.U32(items[i - 1]);
  }
}

void WriteOrientationAxes(AnswerWriter& w) {
  w.Axis(0, 3600, TU_CIRCLE, kResolution3600);
  w.Axis(0, 900, TU_CIRCLE, kResolution3600);
  w.Axis(0, 0, 0, 0);
}

void WriteDevice(AnswerWriter& w, uint32_t index, const DrawProtocolMap& map) {
  const auto extentX = static_cast<int32_t>(map.ExtentX);
  const auto extentY = static_cast<int32_t>(map.ExtentY);
  const auto pressureMax = static_cast<int32_t>(map.PressureMax);
  // DVC_HARDWARE .. DVC_ZMARGIN
  const uint32_t items[] = {0x0C, 6, 0, kPacketRate, kAllPacketData, 0, 0x400, 0, 125, 1};
  // The whole record gives the X and Y axes without units or resolution; the single items 12 and
  // 13 carry inches and 5080.
  if (index == 0) {
    w.Text("Pen Tablet");
    for (uint32_t v : items) w.U32(v);
    w.Axis(0, extentX, 0, 0);
    w.Axis(0, extentY, 0, 0);
    w.Axis(0, 0, 0, 0);
    w.Axis(0, pressureMax, 0, 0);
    w.Axis(0, 0, 0, 0);
    WriteOrientationAxes(w);
    return;
  }
  if (index == 1) {
    w.Text("Pen Tablet");
  } else if (index >= 2 && index <= 11) {
    w.U32(items[index - 2]);
  } else if (index == 12) {
    w.Axis(0, extentX, TU_INCHES, kResolution5080);
  } else if (index == 13) {
    w.Axis(0, extentY, TU_INCHES, kResolution5080);
  } else if (index == 15) {
    w.Axis(0, pressureMax, 0, 0);
  } else if (index == 17) {
    WriteOrientationAxes(w);
  }
}

// The cursors come in two groups of three with the same names: cursor 4 is a "Pressure Stylus"
// like cursor 1. The trailing spaces of the third name are part of the answer.
const char* CursorName(uint32_t cursor) {
  switch (cursor % 3) {
    case 0: return "Puck";
    case 1: return "Pressure Stylus";
    default: return "Eraser  ";
  }
}

void WriteButtonNames(AnswerWriter& w) {
  w.Text("Tip Button");
  w.Text("Lower Barrel Button");
  w.Text("Upper Barrel Button");
  // The list ends with an empty string, whose terminator must have the width of the text: 11 + 20
  // + 20 + 1 = 52 bytes, or 104 when wide.
  if (w.Wide()) {
    w.U16(0);
  } else {
    w.U8(0);
  }
}

// Each button maps to itself. This map and the system one must both stay 32 bytes long, since
// later items of the whole record follow them directly.
void WriteButtonMap(AnswerWriter& w) {
  for (uint8_t i = 0; i < 32; ++i) w.U8(i);
}

void WriteSystemButtonMap(AnswerWriter& w) {
  w.U8(1);
  w.U8(4);
  w.Zeros(30);
}

// A straight line, each of the 256 levels giving itself, in 1024 bytes.
void WritePressureResponse(AnswerWriter& w) {
  for (uint32_t i = 0; i < 256; ++i) w.U32(i);
}

void WriteCursor(AnswerWriter& w, uint32_t cursor, uint32_t index) {
  const bool stylus = cursor == 1;  // 201 is the only cursor with a pressure button
  switch (index) {
    // The order is that of items 1 to 11, and every cursor gets the pressure button and its range
    // here, while items 9 and 10 answer for the stylus alone.
    case 0:
      w.Text(CursorName(cursor));
      w.U32(1);
      w.U32(kAllPacketData);
      w.U8(3);
      w.U8(7);
      WriteButtonNames(w);
      WriteButtonMap(w);
      WriteSystemButtonMap(w);
      w.U8(0);
      w.U32(0);
      w.U32(1);
      WritePressureResponse(w);
      break;
    case 1: w.Text(CursorName(cursor)); break;
    case 2: w.U32(1); break;
    case 3: w.U32(kAllPacketData); break;
    case 4: w.U8(3); break;
    case 5: w.U8(7); break;
    case 6: WriteButtonNames(w); break;
    case 7: WriteButtonMap(w); break;
    case 8: WriteSystemButtonMap(w); break;
    case 9:
      if (stylus) w.U8(0);
      break;
    case 10:
      if (stylus) {
        w.U32(0);
        w.U32(1);
      }
      break;
    case 11: WritePressureResponse(w); break;
    // The other cursors answer with a four-byte zero, so the result is 4 and not the 0 of an
    // unknown item.
    case 15: w.U32(cursor == 1 || cursor == 2 ? 0x0F01 : 0); break;
    case 20:
      if (stylus) w.U32(0x0822);
      break;
    default: break;
  }
}

void WriteExtension(AnswerWriter& w, uint32_t index) {
  if (index == 1) w.Text("Out Of Bounds Tracking");
  if (index == 2) w.U32(0);
  if (index == 3) w.U32(1);
}

}  // namespace

uint32_t CountOpenContexts(const DrawProtocolMap& map) {
  uint32_t count = 0;
  for (uint8_t open : map.ContextOpen) count += open != 0 ? 1 : 0;
  return count;
}

InfoTables::InfoTables() {
  FillCommon(m_DefaultContext);
  SetName(m_DefaultContext, "Default Context");
  m_DefaultContext.lcPktData = 0x15C0;
  m_DefaultContext.lcOutExtX = 10000;
  m_DefaultContext.lcOutExtY = 10000;

  FillCommon(m_DefaultSystemContext);
  SetName(m_DefaultSystemContext, "Default System Context");
  m_DefaultSystemContext.lcOptions = CXO_SYSTEM;
  m_DefaultSystemContext.lcPktData = kAllPacketData;
}

// Starting again from the constructor's values also drops any screen rectangle that an earlier
// query left in the contexts.
void InfoTables::InitDefaultContext(const DrawProtocolMap& map) {
  *this = InfoTables();
  m_DefaultContext.lcInExtX = static_cast<int32_t>(map.ExtentX);
  m_DefaultContext.lcInExtY = static_cast<int32_t>(map.ExtentY);
  m_DefaultSystemContext.lcInExtX = static_cast<int32_t>(map.ExtentX);
  m_DefaultSystemContext.lcInExtY = static_cast<int32_t>(map.ExtentY);
}

uint32_t InfoTables::Query(uint32_t category, uint32_t index, void* output, bool wide, const DrawProtocolMap* map,
                           const VirtualScreen& screen) {
  // Tested before the section, so the size can be asked for even when map is null.
  if (output == nullptr) return kInfoMaxSize;
  InfoAnswer answer;
  Answer(category, index, wide, map, screen, answer);
  // Size and not Result is the length to copy: category 0 returns kInfoMaxSize but has no bytes to
  // give.
  if (answer.Size != 0) std::memcpy(output, answer.Bytes, answer.Size);
  return answer.Result;
}

void InfoTables::Answer(uint32_t category, uint32_t index, bool wide, const DrawProtocolMap* map,
                        const VirtualScreen& screen, InfoAnswer& answer) {
  answer.Result = 0;
  answer.Size = 0;
  if (map == nullptr) return;
  if (category == 0) {
    answer.Result = kInfoMaxSize;
    return;
  }

  AnswerWriter w(wide);
  if (category == WTI_INTERFACE) {
    WriteInterface(w, index);
  } else if (category == WTI_STATUS) {
    WriteStatus(w, index, CountOpenContexts(*map));
  } else if (category == WTI_DEFCONTEXT) {
    SetSystemRect(m_DefaultContext, screen);
    WriteContextItem(w, m_DefaultContext, index);
  } else if (category == WTI_DEFSYSCTX) {
    LOGCONTEXTW& c = m_DefaultSystemContext;
    // Output and system rectangles are both the virtual screen: with Left -1920 and Width 3840,
    // lcOutOrgX is -1920 and lcOutExtX 3840. The other default context keeps its fixed output
    // extents of 10000.
    c.lcOutOrgX = screen.Left;
    c.lcOutOrgY = screen.Top;
    c.lcOutExtX = screen.Width;
    c.lcOutExtY = screen.Height;
    SetSystemRect(c, screen);
    WriteContextItem(w, c, index);
  } else if (category == WTI_DEVICES) {
    WriteDevice(w, index, *map);
  } else if (category >= WTI_CURSORS && category < WTI_CURSORS + kCursorCount) {
    WriteCursor(w, category - WTI_CURSORS, index);
  } else if (category == WTI_EXTENSIONS) {
    WriteExtension(w, index);
  } else if ((category == WTI_DDCTXS || category == WTI_DSCTXS) && index == 1) {
    // A blank name of 40 characters in the asked width.
    w.Zeros(wide ? 80 : 40);
  }
  answer.Size = w.CopyTo(answer.Bytes);
  answer.Result = answer.Size;
}

}  // namespace corv::wintab
