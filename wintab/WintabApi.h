// The exported Wintab functions with their standard signatures. Context
// records are the section's LOGCONTEXTA / LOGCONTEXTW.
#pragma once

#include <windows.h>

#include "shared/core/DrawProtocol.h"

// Under STRICT each DECLARE_HANDLE makes a pointer type of its own, so passing an HMGR where an
// HCTX is expected does not compile. The value of an HCTX is never followed as a pointer by the
// queue functions; they convert it back to a slot number.
DECLARE_HANDLE(HCTX);
DECLARE_HANDLE(HMGR);
DECLARE_HANDLE(HWTHOOK);
typedef BOOL(WINAPI* WTENUMPROC)(HCTX, LPARAM);

using LPLOGCONTEXTA = corv::LOGCONTEXTA*;
using LPLOGCONTEXTW = corv::LOGCONTEXTW*;

extern "C" {
// With a null output nothing is written and only the result is returned. The A and W forms share
// one query and differ in the flag that selects the text width.
UINT WINAPI WTInfoA(UINT category, UINT index, LPVOID output);
UINT WINAPI WTInfoW(UINT category, UINT index, LPVOID output);
HCTX WINAPI WTOpenA(HWND window, LPLOGCONTEXTA context, BOOL enable);
HCTX WINAPI WTOpenW(HWND window, LPLOGCONTEXTW context, BOOL enable);
BOOL WINAPI WTClose(HCTX context);
// Returns the number of packets, and 0 for a context that is not open. The buffer must have room
// for maxPkts packets in the layout this context delivers.
int WINAPI WTPacketsGet(HCTX context, int maxPkts, LPVOID packets);
BOOL WINAPI WTPacket(HCTX context, UINT serial, LPVOID packet);
BOOL WINAPI WTEnable(HCTX context, BOOL enable);
BOOL WINAPI WTOverlap(HCTX context, BOOL toTop);
BOOL WINAPI WTConfig(HCTX context, HWND window);
BOOL WINAPI WTGetA(HCTX context, LPLOGCONTEXTA record);
BOOL WINAPI WTGetW(HCTX context, LPLOGCONTEXTW record);
BOOL WINAPI WTSetA(HCTX context, LPLOGCONTEXTA record);
BOOL WINAPI WTSetW(HCTX context, LPLOGCONTEXTW record);
BOOL WINAPI WTExtGet(HCTX context, UINT extension, LPVOID data);
BOOL WINAPI WTExtSet(HCTX context, UINT extension, LPVOID data);
BOOL WINAPI WTSave(HCTX context, LPVOID saveInfo);
HCTX WINAPI WTRestore(HWND window, LPVOID saveInfo, BOOL enable);
int WINAPI WTPacketsPeek(HCTX context, int maxPkts, LPVOID packets);
// Both packets and copied may be null; without packets the range is still measured.
int WINAPI WTDataGet(HCTX context, UINT begin, UINT end, int maxPkts, LPVOID packets, LPINT copied);
int WINAPI WTDataPeek(HCTX context, UINT begin, UINT end, int maxPkts, LPVOID packets, LPINT copied);
DWORD WINAPI WTQueuePackets(HCTX context);
BOOL WINAPI WTQueuePacketsEx(HCTX context, UINT* oldest, UINT* newest);
int WINAPI WTQueueSizeGet(HCTX context);
BOOL WINAPI WTQueueSizeSet(HCTX context, int size);

// Answers null, so no caller gets a manager handle from here. The functions below ignore the one
// they are passed.
HMGR WINAPI WTMgrOpen(HWND window, UINT msgBase);
BOOL WINAPI WTMgrClose(HMGR manager);
// Answers TRUE without ever calling enumProc, so success does not mean that a context was listed.
BOOL WINAPI WTMgrContextEnum(HMGR manager, WTENUMPROC enumProc, LPARAM param);
HWND WINAPI WTMgrContextOwner(HMGR manager, HCTX context);
HCTX WINAPI WTMgrDefContext(HMGR manager, BOOL system);
HCTX WINAPI WTMgrDefContextEx(HMGR manager, UINT device, BOOL system);
// The result is a UINT, and the refusal reaches the caller as 0.
UINT WINAPI WTMgrDeviceConfig(HMGR manager, UINT device, HWND window);
BOOL WINAPI WTMgrExt(HMGR manager, UINT extension, LPVOID data);
BOOL WINAPI WTMgrCsrEnable(HMGR manager, UINT cursor, BOOL enable);
BOOL WINAPI WTMgrCsrButtonMap(HMGR manager, UINT cursor, LPBYTE logicalMap, LPBYTE systemMap);
BOOL WINAPI WTMgrCsrPressureBtnMarks(HMGR manager, UINT cursor, DWORD normalMarks, DWORD tangentMarks);
BOOL WINAPI WTMgrCsrPressureBtnMarksEx(HMGR manager, UINT cursor, UINT* normalMarks, UINT* tangentMarks);
BOOL WINAPI WTMgrCsrPressureResponse(HMGR manager, UINT cursor, UINT* normalResponse, UINT* tangentResponse);
BOOL WINAPI WTMgrCsrExt(HMGR manager, UINT cursor, UINT extension, LPVOID data);
BOOL WINAPI WTMgrConfigReplaceExA(HMGR manager, BOOL install, LPSTR module, LPSTR procedure);
// Only the module name is wide; the procedure name stays 8-bit, as it does for GetProcAddress.
BOOL WINAPI WTMgrConfigReplaceExW(HMGR manager, BOOL install, LPWSTR module, LPSTR procedure);
// A null hook means that nothing was installed, though WTMgrPacketUnhook still answers TRUE for
// whatever it is given.
HWTHOOK WINAPI WTMgrPacketHookExA(HMGR manager, int type, LPSTR module, LPSTR procedure);
HWTHOOK WINAPI WTMgrPacketHookExW(HMGR manager, int type, LPWSTR module, LPSTR procedure);
BOOL WINAPI WTMgrPacketUnhook(HWTHOOK hook);
// Answers 0 and passes the call on to no other hook.
LRESULT WINAPI WTMgrPacketHookNext(HWTHOOK hook, int code, WPARAM wParam, LPARAM lParam);
}
