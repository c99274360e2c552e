// The scalar leaves of a tablet model's settings element, in one table: the
// element each sits in, its name, its number form, the tablet setting it
// holds and which restore request restores it. Reading the user file,
// writing it and restoring from the default file all walk this table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "service/core/TabletState.h"

namespace corv {

// The element a leaf sits in: the model's element itself or one of its groups.
enum class SettingsGroup { Device, PenInfo, ScreenMap, WorkArea, Calibration };

// The restore request that restores a leaf from the default file.
enum class RestoreSet { None, PenInfo, WorkArea, ScreenMap, Calibration };

// What the leaves hold: the tablet's settings and the number of a pen
// display's own monitor (kept beside the settings).
struct SettingsLeafValues {
  TabletSettings Settings;
  uint32_t TabletMonitorNumber = 0;
};

struct SettingsLeaf {
  using Field = std::variant<float TabletSettings::*, int32_t TabletSettings::*, uint32_t TabletSettings::*,
                             uint16_t TabletSettings::*, uint8_t TabletSettings::*, uint32_t SettingsLeafValues::*>;
  SettingsGroup Group;
  const char16_t* Name;
  Field Target;
  RestoreSet RestoredBy;
  // Width in bits the settings link gives the value when it is restored
  // (0: the field's own).
  uint8_t RestoreBits;
};

// Every leaf, in the order a save writes them (the model's element first,
// then PenInfo, ScreenMap, WorkArea and Calibration).
std::span<const SettingsLeaf> SettingsLeaves();

// The element name of a group; null for the model's element itself.
const char16_t* SettingsGroupName(SettingsGroup group);

bool IsFloatLeaf(const SettingsLeaf& leaf);

// Stores a number read from a file with the field's width (a restore first
// cuts it to RestoreBits); MouseRate is brought into 1 to 10.
void StoreLeaf(const SettingsLeaf& leaf, SettingsLeafValues& values, int64_t integer, float real, bool restoring);
// The number a save writes: 32-bit unsigned fields as signed, narrower ones
// as their unsigned value.
int64_t LeafInteger(const SettingsLeaf& leaf, const SettingsLeafValues& values);
float LeafFloat(const SettingsLeaf& leaf, const SettingsLeafValues& values);

}  // namespace corv
