// Settings link between the service and the settings application: the pipe,
// the frame, the command codes and every record. Packed, little-endian; the
// same definitions are used by the server and by the client.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "shared/core/KeyFunction.h"

// The records hold integers in the machine's own byte order and nothing here swaps them: on a
// big-endian build 0x1000 would go out as 10 00 instead of 00 10, so such a build is stopped here.
static_assert(std::endian::native == std::endian::little, "wire records are little-endian");

namespace corv {

inline constexpr const char16_t* kSettingsPipeName = u"\\\\.\\pipe\\LantrelMessage";

// Every request and every reply (the server builds replies in place over the
// request) fits this buffer.
inline constexpr size_t kSettingsMessageMax = 6144;

// Link limits that follow from kSettingsMessageMax.
inline constexpr uint32_t kMaxKeyFunctions = 16;
// A group takes 1456 bytes, so four groups fill a message to 5844 bytes and a fifth would bring it
// to 7300, past kSettingsMessageMax.
inline constexpr uint32_t kMaxDialGroups = 4;
// At 564 bytes each, ten touch functions make a 5660-byte message; an eleventh would make 6224,
// over the 6144 limit.
inline constexpr uint32_t kMaxTouchFunctions = 10;
// At 720 bytes each, eight entries make a 5776-byte message and a ninth would make 6496.
inline constexpr uint32_t kMaxAppProfiles = 8;
// Sizes the Report array of WriteTabletReportBlock and so places ReportLength behind it. That
// length is one byte, so this value cannot go above 255.
inline constexpr uint32_t kMaxWriteReportBytes = 64;

// The numbers are part of the protocol, and the 16-bit base type matches
// SettingsMessageHeader::Command. Where a user setting has both a Get and a Set command, Set is
// Get plus 0x1000, as with 0x1009 and 0x2009 for the pen buttons. The Reset codes do not follow
// that step; they run on from 0x200E.
enum class SettingsCommand : uint16_t {
  GetTabletCount = 0x1000,
  GetTabletInfo = 0x1001,
  GetTabletCoreInfo = 0x1002,
  GetUserSettingPenInfo = 0x1003,
  GetUserSettingWorkAreaInfo = 0x1004,
  GetUserSettingScreenMapInfo = 0x1005,
  GetTabletHandle = 0x1007,
  GetUserSettingAppList = 0x1008,
  GetUserSettingPenButtonData = 0x1009,
  GetUserSettingHotkeyData = 0x100A,
  GetUserSettingDialData = 0x100B,
  GetUserSettingTouchData = 0x100C,
  GetUserSettingSoftkeyData = 0x100D,
  GetMonitorRects = 0x1015,
  GetFineModeRect = 0x1016,
  GetCapturedWorkArea = 0x1017,
  BeginCalibration = 0x1018,
  SaveUserSetting = 0x1100,
  SetTabletValue = 0x1200,
  WriteTabletReport = 0x1201,
  ReloadUserSetting = 0x1210,
  SetUserSettingPenInfo = 0x2003,
  SetUserSettingWorkAreaInfo = 0x2004,
  SetUserSettingScreenMapInfo = 0x2005,
  SetUserSettingAppList = 0x2008,
  SetUserSettingPenButtonData = 0x2009,
  SetUserSettingHotkeyData = 0x200A,
  SetUserSettingDialData = 0x200B,
  SetUserSettingTouchData = 0x200C,
  SetUserSettingSoftkeyData = 0x200D,
  ResetUserSettingPenInfo = 0x200E,
  ResetUserSettingWorkAreaInfo = 0x200F,
  ResetUserSettingScreenMapInfo = 0x2010,
  ResetUserSettingCalibration = 0x2011,
  ResetUserSettingPenButtonData = 0x2012,
  ResetUserSettingHotkeyData = 0x2013,
  ResetUserSettingDialData = 0x2014,
  ResetUserSettingTouchData = 0x2015,
  ResetUserSettingSoftkeyData = 0x2016,
  BeginWorkAreaCapture = 0x2017,
  // The 0x1000 step does not hold here: 0x1018 is BeginCalibration, and no command in this list
  // reads a calibration back.
  SetUserSettingCalibration = 0x2018,
};

// ScreenId values other than these two are MonitorIds.
inline constexpr uint32_t SCREEN_MAP_ALL = 0;
// ScreenId keeps these values and MonitorIds in the same 32 bits, so a MonitorId of 0 or 1 could
// not be told from them.
inline constexpr uint32_t SCREEN_MAP_PART = 1;

namespace wire {

#pragma pack(push, 1)

// Length counts these four bytes as well: a message with one TabletInfo has Length 48 for 44 bytes
// of payload. Sixteen bits are ample, since a message ends at 6144.
struct SettingsMessageHeader {
  uint16_t Length;   // whole message, header included
  uint16_t Command;  // a SettingsCommand; a reply repeats the request's code
};
static_assert(sizeof(SettingsMessageHeader) == 4);
static_assert(offsetof(SettingsMessageHeader, Command) == 2);

struct TabletInfo {
  uint64_t TabletHandle;
  uint16_t VendorId;
  uint16_t ProductId;
  // Readers must stop after 32 characters and not rely on a NUL. This is the last field, so an
  // unbounded scan of a full name would run past the record.
  char ModelName[32];  // 8-bit, NUL-padded; a 32-character name has no NUL
};
static_assert(sizeof(TabletInfo) == 44);
static_assert(offsetof(TabletInfo, VendorId) == 8);
static_assert(offsetof(TabletInfo, ProductId) == 10);
static_assert(offsetof(TabletInfo, ModelName) == 12);

// Packing matters here: InfoByte puts MaxX at offset 9, and with natural alignment the record
// would grow from 31 to 40 bytes. The wide fields are therefore misaligned, and ordinary pointers
// to them must not be formed.
struct TabletCoreInfo {
  uint64_t TabletHandle;
  uint8_t InfoByte;
  uint32_t MaxX;
  uint32_t MaxY;
  uint16_t MaxPressure;
  uint16_t Resolution;
  uint8_t HotkeyCount;
  uint8_t SoftkeyCount;
  uint8_t DialCount;
  uint8_t TouchCount;
  uint16_t PenDisplay;
  uint32_t FirmwareVersion;
};
static_assert(sizeof(TabletCoreInfo) == 31);
static_assert(offsetof(TabletCoreInfo, InfoByte) == 8);
static_assert(offsetof(TabletCoreInfo, MaxX) == 9);
static_assert(offsetof(TabletCoreInfo, MaxY) == 13);
static_assert(offsetof(TabletCoreInfo, MaxPressure) == 17);
static_assert(offsetof(TabletCoreInfo, Resolution) == 19);
static_assert(offsetof(TabletCoreInfo, HotkeyCount) == 21);
static_assert(offsetof(TabletCoreInfo, SoftkeyCount) == 22);
static_assert(offsetof(TabletCoreInfo, DialCount) == 23);
static_assert(offsetof(TabletCoreInfo, TouchCount) == 24);
static_assert(offsetof(TabletCoreInfo, PenDisplay) == 25);
static_assert(offsetof(TabletCoreInfo, FirmwareVersion) == 27);

// The asserts below pin the size and the two outer pressure fields; the two middle ones keep their
// places only through the order of this declaration.
struct PenInfoRecord {
  uint64_t TabletHandle;
  float PressureLeft;
  float PressureMiddleX;
  float PressureMiddleY;
  float PressureRight;
};
static_assert(sizeof(PenInfoRecord) == 24);
static_assert(offsetof(PenInfoRecord, PressureLeft) == 8);
static_assert(offsetof(PenInfoRecord, PressureRight) == 20);

struct WorkAreaRecord {
  uint64_t TabletHandle;
  uint32_t left;
  uint32_t top;
  uint32_t right;
  uint32_t bottom;
  uint16_t WorkOrientation;  // 0, or 180 for left-hand use
  uint8_t TabletWorkMode;    // 1 pen (absolute), 0 mouse (relative)
  uint8_t WindowsInk;
  uint8_t MouseRate;         // 1 to 10
};
static_assert(sizeof(WorkAreaRecord) == 29);
static_assert(offsetof(WorkAreaRecord, left) == 8);
static_assert(offsetof(WorkAreaRecord, bottom) == 20);
static_assert(offsetof(WorkAreaRecord, WorkOrientation) == 24);
static_assert(offsetof(WorkAreaRecord, TabletWorkMode) == 26);
static_assert(offsetof(WorkAreaRecord, WindowsInk) == 27);
static_assert(offsetof(WorkAreaRecord, MouseRate) == 28);

// Counted in 16-bit units, not bytes: 130 units take 260 bytes, from offset 32 to 291, which puts
// AntiAliasing at 292. A name written with WriteWireText can have 129 units, as the last one is
// kept for the NUL.
inline constexpr size_t kMonitorNameUnits = 130;

struct ScreenMapRecord {
  uint64_t TabletHandle;
  uint32_t ScreenId;
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  uint32_t TabletMonitorNumber;
  char16_t MonitorName[kMonitorNameUnits];
  uint8_t AntiAliasing;
};
static_assert(sizeof(ScreenMapRecord) == 293);
static_assert(offsetof(ScreenMapRecord, ScreenId) == 8);
static_assert(offsetof(ScreenMapRecord, left) == 12);
static_assert(offsetof(ScreenMapRecord, bottom) == 24);
static_assert(offsetof(ScreenMapRecord, TabletMonitorNumber) == 28);
static_assert(offsetof(ScreenMapRecord, MonitorName) == 32);
static_assert(offsetof(ScreenMapRecord, AntiAliasing) == 292);

// The single flag byte shifts the floats to the odd offsets 9, 13, 17 and 21, so they have to be
// copied out, not reached through a float pointer.
struct CalibrationRecord {
  uint64_t TabletHandle;
  uint8_t bCalibrated;
  float kX;
  float kY;
  float kcLX;
  float kcLY;
};
static_assert(sizeof(CalibrationRecord) == 25);
static_assert(offsetof(CalibrationRecord, bCalibrated) == 8);
static_assert(offsetof(CalibrationRecord, kX) == 9);
static_assert(offsetof(CalibrationRecord, kcLY) == 21);

struct TabletPoint {
  int32_t x;
  int32_t y;
};
static_assert(sizeof(TabletPoint) == 8);

struct CapturedAreaRecord {
  uint64_t TabletHandle;
  TabletPoint FirstPoint;
  TabletPoint SecondPoint;
};
static_assert(sizeof(CapturedAreaRecord) == 24);
static_assert(offsetof(CapturedAreaRecord, FirstPoint) == 8);
static_assert(offsetof(CapturedAreaRecord, SecondPoint) == 16);

// The header does not say which element type follows; only the message's Command tells that. The
// whole message is 4 + 16 + ElementCount times the element size.
struct FunctionArrayHeader {
  uint64_t TabletHandle;
  uint32_t ProfileIndex;
  // A dial count of 2 means eight records, 2912 bytes, while a key function count of 2 means two
  // records, 728 bytes.
  uint32_t ElementCount;  // for dials: groups of four records
};
static_assert(sizeof(FunctionArrayHeader) == 16);
static_assert(offsetof(FunctionArrayHeader, ProfileIndex) == 8);
static_assert(offsetof(FunctionArrayHeader, ElementCount) == 12);

// An empty list is a 16-byte message, header included, and three entries make 4 + 12 + 3 * 720 =
// 2176 bytes.
struct AppListHeader {
  uint64_t TabletHandle;
  uint32_t AppCount;  // followed by AppCount ApplicationEntry records
};
static_assert(sizeof(AppListHeader) == 12);
static_assert(offsetof(AppListHeader, AppCount) == 8);

struct ResetFunctionRequest {
  uint64_t TabletHandle;
  uint32_t ProfileIndex;
  // Signed for the sake of -1; read as unsigned it would become element 4294967295.
  int32_t ResetItem;  // element to restore, -1 for all
};
static_assert(sizeof(ResetFunctionRequest) == 16);
static_assert(offsetof(ResetFunctionRequest, ResetItem) == 12);

// The fields are signed because Windows gives negative desktop coordinates to monitors left of or
// above the primary one.
struct WireRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};
static_assert(sizeof(WireRect) == 16);

struct FineModeRects {
  WireRect MonitorRect;  // the monitor under the cursor
  WireRect FineRect;     // the fine-mode rectangle
};
static_assert(sizeof(FineModeRects) == 32);
static_assert(offsetof(FineModeRects, FineRect) == 16);

// MonitorRectList: u32 count, then count WireRect.
struct MonitorRectListHeader {
  // No constant here caps this count, but the message size does: (6144 - 8) / 16 leaves room for
  // 383 whole rectangles.
  uint32_t MonitorRectCount;
};
static_assert(sizeof(MonitorRectListHeader) == 4);

// The block is 73 bytes however short the report is, because ReportLength sits behind the full
// array and not in front of the data.
struct WriteTabletReportBlock {
  uint64_t TabletHandle;
  uint8_t Report[kMaxWriteReportBytes];
  uint8_t ReportLength;
};
static_assert(sizeof(WriteTabletReportBlock) == 73);
static_assert(offsetof(WriteTabletReportBlock, Report) == 8);
static_assert(offsetof(WriteTabletReportBlock, ReportLength) == 72);

struct SetTabletValueBlock {
  uint64_t TabletHandle;
  uint32_t TabletValue;
};
static_assert(sizeof(SetTabletValueBlock) == 12);

#pragma pack(pop)

// Whole-message sizes of the fixed requests and replies (header included).
inline constexpr size_t kHandleRequestSize = sizeof(SettingsMessageHeader) + sizeof(uint64_t);
static_assert(kHandleRequestSize == 12);
static_assert(sizeof(SettingsMessageHeader) + sizeof(TabletInfo) == 48);
static_assert(sizeof(SettingsMessageHeader) + sizeof(TabletCoreInfo) == 35);
static_assert(sizeof(SettingsMessageHeader) + sizeof(ScreenMapRecord) == 297);
static_assert(sizeof(SettingsMessageHeader) + sizeof(WriteTabletReportBlock) == 77);
static_assert(sizeof(SettingsMessageHeader) + sizeof(FineModeRects) == 36);

// The largest blocks the link carries must fit one message.
static_assert(4 + sizeof(AppListHeader) + kMaxAppProfiles * sizeof(ApplicationEntry) == 5776);
// Exact sums, not upper bounds, so they also fix the element sizes: (5844 - 20) / 16 makes a
// KeyFunction 364 bytes. A field added to an element type stops the build here, even though 300
// bytes of the buffer are still free.
static_assert(4 + sizeof(FunctionArrayHeader) + kMaxKeyFunctions * sizeof(KeyFunction) == 5844);
static_assert(4 + sizeof(FunctionArrayHeader) + kMaxDialGroups * sizeof(DialFunctionGroup) == 5844);
static_assert(4 + sizeof(FunctionArrayHeader) + kMaxTouchFunctions * sizeof(TouchFunction) == 5660);

}  // namespace wire
}  // namespace corv
