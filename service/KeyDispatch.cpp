#include "service/KeyDispatch.h"

#include "service/Tablet.h"

namespace corv {

// Key functions run nothing until the key-function module fills these in.
void DispatchKeyEvent(CTablet& tablet, const KeyEvent& event) {}

int32_t ClassifyForegroundForReports(CTablet& tablet) { return tablet.m_ApplicationCode; }

bool SflWindowFlag() { return false; }

}  // namespace corv
