// The factory values of a tablet model, read from the default settings file
// for the settings link's restore requests. Each reader looks up the model's
// DeviceElement "QZ_%04X_%04X" in the default document and returns false,
// changing nothing, when the document has no such element (or lacks the
// group the reader needs). Nothing here saves. They raise ComError like the
// document does.
#pragma once

#include <cstdint>
#include <vector>

#include "service/keys/core/ApplicationProfile.h"
#include "service/core/TabletState.h"
#include "shared/win/XmlFile.h"

namespace corv {

// The pressure curve (PenInfo).
bool ReadDefaultPenInfo(XmlFile& defaults, const DeviceDescription& device, TabletSettings& settings);

// WindowsInk, WorkOrientation, MouseRate (brought into 1 to 10),
// TabletWorkMode and the WorkArea rectangle; a pen display always works on
// its whole surface: 0, 0, MaxX, MaxY.
bool ReadDefaultWorkArea(XmlFile& defaults, const DeviceDescription& device, TabletSettings& settings);

// ScreenId, the ScreenMap rectangle and AntiAliasing as the file holds them.
// The caller then resolves them against the present monitors the way the
// tablet's own screen mapping is resolved (UpdateScreenMap without saving).
bool ReadDefaultScreenMap(XmlFile& defaults, const DeviceDescription& device, TabletSettings& settings);

// bCalibrated and the four calibration factors, when the model has a
// Calibration element.
bool ReadDefaultCalibration(XmlFile& defaults, const DeviceDescription& device, TabletSettings& settings);

// The factory records of one key category: the children of the category
// element of "AppID0" (whatever profile is being restored), in document
// order, at most what the settings link carries. Texts are cut to the link's
// fields (KeyStroke 49, AppPath 129, TouchName 99 units); dial and touch
// records have no AppPath. Apply them with ApplyDefaultKeyRecords.
bool ReadDefaultKeyRecords(XmlFile& defaults, const DeviceDescription& device, KeyCategory category,
                           std::vector<KeyFunction>& records);

}  // namespace corv
