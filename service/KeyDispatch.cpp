/*
 * Passes a key event to the tablet's own dispatcher, with a host that lives only for the call.
 */
#include "service/KeyDispatch.h"

#include "service/Tablet.h"
#include "service/TabletKeyHost.h"

namespace corv {

void DispatchKeyEvent(CTablet& tablet, KeyCategory category, uint32_t index, int32_t argument) {
  TabletKeyHost host(tablet);
  tablet.m_Keys.Dispatcher.Dispatch(tablet.m_Profiles, tablet.m_ProfileLock, category, index, argument, host);
}

}  // namespace corv
