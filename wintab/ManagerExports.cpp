// The manager interface is not offered: every manager function answers with
// a fixed value and ignores its arguments.
#include "wintab/WintabApi.h"

namespace {

// The two fixed answers; each export keeps its own signature so that 32-bit
// callers' stacks are cleaned correctly.
inline BOOL Refused() { return FALSE; }
inline BOOL Accepted() { return TRUE; }

}  // namespace

extern "C" {

HMGR WINAPI WTMgrOpen(HWND, UINT) { return nullptr; }
BOOL WINAPI WTMgrClose(HMGR) { return Accepted(); }
BOOL WINAPI WTMgrContextEnum(HMGR, WTENUMPROC, LPARAM) { return Accepted(); }
HWND WINAPI WTMgrContextOwner(HMGR, HCTX) { return nullptr; }
HCTX WINAPI WTMgrDefContext(HMGR, BOOL) { return nullptr; }
HCTX WINAPI WTMgrDefContextEx(HMGR, UINT, BOOL) { return nullptr; }
UINT WINAPI WTMgrDeviceConfig(HMGR, UINT, HWND) { return Refused(); }
BOOL WINAPI WTMgrExt(HMGR, UINT, LPVOID) { return Accepted(); }
BOOL WINAPI WTMgrCsrEnable(HMGR, UINT, BOOL) { return Accepted(); }
BOOL WINAPI WTMgrCsrButtonMap(HMGR, UINT, LPBYTE, LPBYTE) { return Accepted(); }
BOOL WINAPI WTMgrCsrPressureBtnMarks(HMGR, UINT, DWORD, DWORD) { return Accepted(); }
BOOL WINAPI WTMgrCsrPressureBtnMarksEx(HMGR, UINT, UINT*, UINT*) { return Accepted(); }
BOOL WINAPI WTMgrCsrPressureResponse(HMGR, UINT, UINT*, UINT*) { return Accepted(); }
BOOL WINAPI WTMgrCsrExt(HMGR, UINT, UINT, LPVOID) { return Accepted(); }
BOOL WINAPI WTMgrConfigReplaceExA(HMGR, BOOL, LPSTR, LPSTR) { return Accepted(); }
BOOL WINAPI WTMgrConfigReplaceExW(HMGR, BOOL, LPWSTR, LPSTR) { return Accepted(); }
HWTHOOK WINAPI WTMgrPacketHookExA(HMGR, int, LPSTR, LPSTR) { return nullptr; }
HWTHOOK WINAPI WTMgrPacketHookExW(HMGR, int, LPWSTR, LPSTR) { return nullptr; }
BOOL WINAPI WTMgrPacketUnhook(HWTHOOK) { return Accepted(); }
LRESULT WINAPI WTMgrPacketHookNext(HWTHOOK, int, WPARAM, LPARAM) { return Refused(); }

}  // extern "C"
