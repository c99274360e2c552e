// A tablet's settings as the settings link's fixed records carry them: what
// the get requests reply and what the restore-default readers hand back.
#pragma once

#include "service/core/TabletState.h"
#include "shared/core/SettingsLink.h"

namespace corv {

// Each record is zeroed first; its tablet handle stays 0.
wire::PenInfoRecord PenInfoRecordOf(const TabletSettings& s);
wire::WorkAreaRecord WorkAreaRecordOf(const TabletSettings& s);
// The monitor number and name are the device's.
wire::ScreenMapRecord ScreenMapRecordOf(const DeviceDescription& device, const TabletSettings& s);
wire::CalibrationRecord CalibrationRecordOf(const TabletSettings& s);

}  // namespace corv
