// Numbers of the Wintab interface that the library answers with: messages,
// packet-data bits, context options and status, information categories.
#pragma once

#include <cstdint>

namespace corv::wintab {

// Messages, always on the default base whatever a context's lcMsgBase says.
inline constexpr uint32_t WT_DEFBASE = 0x7FF0;
inline constexpr uint32_t WT_PACKET = WT_DEFBASE + 0;
inline constexpr uint32_t WT_CTXOPEN = WT_DEFBASE + 1;
inline constexpr uint32_t WT_CTXCLOSE = WT_DEFBASE + 2;
inline constexpr uint32_t WT_CTXUPDATE = WT_DEFBASE + 3;
inline constexpr uint32_t WT_CTXOVERLAP = WT_DEFBASE + 4;
inline constexpr uint32_t WT_PROXIMITY = WT_DEFBASE + 5;
inline constexpr uint32_t WT_CSRCHANGE = WT_DEFBASE + 7;

// Packet-data bits, in the order the fields appear in a packet.
inline constexpr uint32_t PK_CONTEXT = 0x0001;
inline constexpr uint32_t PK_STATUS = 0x0002;
inline constexpr uint32_t PK_TIME = 0x0004;
inline constexpr uint32_t PK_CHANGED = 0x0008;
inline constexpr uint32_t PK_SERIAL_NUMBER = 0x0010;
inline constexpr uint32_t PK_CURSOR = 0x0020;
inline constexpr uint32_t PK_BUTTONS = 0x0040;
inline constexpr uint32_t PK_X = 0x0080;
inline constexpr uint32_t PK_Y = 0x0100;
inline constexpr uint32_t PK_Z = 0x0200;
inline constexpr uint32_t PK_NORMAL_PRESSURE = 0x0400;
inline constexpr uint32_t PK_TANGENT_PRESSURE = 0x0800;
inline constexpr uint32_t PK_ORIENTATION = 0x1000;
inline constexpr uint32_t PK_ROTATION = 0x2000;

// Packet status bits.
inline constexpr uint32_t TPS_QUEUE_ERR = 0x0004;  // reported while the pen presses
inline constexpr uint32_t TPS_INVERT = 0x0010;

// Relative button events.
inline constexpr uint32_t kButtonZeroDown = 0x20000;
inline constexpr uint32_t kButtonZeroUp = 0x10000;

// Context options and status.
inline constexpr uint32_t CXO_SYSTEM = 0x0001;
inline constexpr uint32_t CXO_MESSAGES = 0x0004;
inline constexpr uint32_t CXO_CSRMESSAGES = 0x0008;
inline constexpr uint32_t CXS_OBSCURED = 0x0002;
inline constexpr uint32_t CXS_ONTOP = 0x0004;

// Information categories.
inline constexpr uint32_t WTI_INTERFACE = 1;
inline constexpr uint32_t WTI_STATUS = 2;
inline constexpr uint32_t WTI_DEFCONTEXT = 3;
inline constexpr uint32_t WTI_DEFSYSCTX = 4;
inline constexpr uint32_t WTI_DEVICES = 100;
inline constexpr uint32_t WTI_CURSORS = 200;
inline constexpr uint32_t WTI_EXTENSIONS = 300;
inline constexpr uint32_t WTI_DDCTXS = 400;
inline constexpr uint32_t WTI_DSCTXS = 500;

inline constexpr int kCursorCount = 6;
// Largest answer of any query; also the answer to a null output buffer.
inline constexpr uint32_t kInfoMaxSize = 2000;

// Only this many of a process's contexts receive messages.
inline constexpr int kProcessContextCount = 10;
inline constexpr int32_t kInitialQueueSize = 32;

}  // namespace corv::wintab
