// The Wintab link: the shared section, its client-accepting thread and the
// packets written for every pen report.
#pragma once

namespace corv {

class CTablet;

bool CreateDrawProtocolMap();
int ReopenDrawProtocolMap();
void StartDrawingProtocol();
void SendWintabPacket(CTablet& tablet);

}  // namespace corv
