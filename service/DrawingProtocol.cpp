/*
 * Creation answers false and reopening answers 0, while starting and sending do nothing.
 */
#include "service/DrawingProtocol.h"

#include "service/Tablet.h"

namespace corv {

bool CreateDrawProtocolMap() { return false; }
int ReopenDrawProtocolMap() { return 0; }
void StartDrawingProtocol() {}
void SendWintabPacket(CTablet& tablet) {}

}  // namespace corv
