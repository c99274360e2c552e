/*
 * Hands a control event to the tablet's own dispatcher, with its profiles, their lock and a host
 * made for this event.
 */
#include "service/keys/KeyDispatch.h"

#include "service/device/Tablet.h"
#include "service/keys/TabletKeyHost.h"

namespace corv {

void DispatchKeyEvent(CTablet& tablet, KeyCategory category, uint32_t index, int32_t argument) {
  TabletKeyHost host(tablet);
  tablet.m_KeyDispatcher.Dispatch(tablet.m_Profiles, tablet.m_ProfileLock, category, index, argument, host);
}

}  // namespace corv
