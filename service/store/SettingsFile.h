// One tablet model's settings in a settings document: its DeviceElement
// "QZ_%04X_%04X" with the scalar settings, PenInfo, ScreenMap, WorkArea, an
// optional Calibration, AppList and one "AppID%d" key element per profile.
//
// Records of a key category are the category element's child elements in
// document order, whatever their names (comments and other nodes are not
// records); a save writes record k back into child element k, adds elements
// for new records and removes the elements of records that are gone.
// These functions raise ComError like the document does.
#pragma once

#include <cstdint>
#include <optional>

#include "service/keys/core/ApplicationProfile.h"
#include "service/core/TabletState.h"
#include "shared/win/XmlFile.h"

namespace corv {

// What a tablet takes from its model's element.
struct StoredTabletSettings {
  TabletSettings Settings;
  uint32_t TabletMonitorNumber = 0;
  // None when the element has no AppList: the tablet keeps its profiles.
  std::optional<ProfileList> Profiles;
};

// Reads the model's element on top of `stored` (groups that the element
// lacks leave their values as they are; a missing leaf reads as 0 or empty).
// False, with `stored` unchanged, when the document has no element for the
// model. Counts and texts are bounded; MouseRate is brought into 1 to 10.
bool ReadTabletSettings(XmlFile& file, uint16_t vendorId, uint16_t productId, StoredTabletSettings& stored);

// Writes the settings and profiles into the model's element, creating what is
// missing, without saving the file. Calibration is written when the element
// has one or the tablet is calibrated. The document must have a document
// element.
void WriteTabletSettings(XmlFile& file, uint16_t vendorId, uint16_t productId, const TabletSettings& settings,
                         uint32_t tabletMonitorNumber, const ProfileList& profiles);

}  // namespace corv
