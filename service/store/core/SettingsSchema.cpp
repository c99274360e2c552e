/*
 * Ties each scalar setting to its element through a table of member pointers, so a loop over
 * SettingsLeaves() can treat all fields alike. StoreLeaf and LeafInteger visit the pointer held in
 * a leaf, and FieldOf turns it into a reference into the nested settings or to the value kept
 * beside them. StoreLeaf takes both an integer and a float and uses the one that fits the field;
 * IsFloatLeaf tells which that is.
 */
#include "service/store/core/SettingsSchema.h"

#include <type_traits>

#include "service/store/core/SettingsElementNames.h"

namespace corv {

namespace {

using G = SettingsGroup;
using R = RestoreSet;
using S = TabletSettings;

// Names such as left repeat, so a leaf is identified by group and name together. The group does
// not decide the restore set: ScreenId sits in the model's element but is restored with ScreenMap.
const SettingsLeaf kLeaves[] = {
    {G::Device, u"WindowsInk", &S::WindowsInk, R::WorkArea, 8},
    {G::Device, u"ScreenId", &S::m_MonitorId, R::ScreenMap, 0},
    {G::Device, u"TabletMonitorNumber", &SettingsLeafValues::TabletMonitorNumber, R::None, 0},
    {G::Device, u"WorkOrientation", &S::WorkOrientation, R::WorkArea, 0},
    {G::Device, u"TabletWorkMode", &S::TabletWorkMode, R::WorkArea, 8},
    {G::Device, u"MouseRate", &S::MouseRate, R::WorkArea, 0},
    {G::Device, u"AntiAliasing", &S::AntiAliasing, R::ScreenMap, 8},
    {G::PenInfo, u"PressureLeft", &S::PressureLeft, R::PenInfo, 0},
    {G::PenInfo, u"PressureMiddleX", &S::PressureMiddleX, R::PenInfo, 0},
    {G::PenInfo, u"PressureMiddleY", &S::PressureMiddleY, R::PenInfo, 0},
    {G::PenInfo, u"PressureRight", &S::PressureRight, R::PenInfo, 0},
    {G::ScreenMap, u"left", &S::m_MonitorLeft, R::ScreenMap, 0},
    {G::ScreenMap, u"top", &S::m_MonitorTop, R::ScreenMap, 0},
    {G::ScreenMap, u"right", &S::m_MonitorRight, R::ScreenMap, 0},
    {G::ScreenMap, u"bottom", &S::m_MonitorBottom, R::ScreenMap, 0},
    {G::WorkArea, u"left", &S::WorkLeft, R::WorkArea, 0},
    {G::WorkArea, u"top", &S::WorkTop, R::WorkArea, 0},
    {G::WorkArea, u"right", &S::WorkRight, R::WorkArea, 0},
    {G::WorkArea, u"bottom", &S::WorkBottom, R::WorkArea, 0},
    {G::Calibration, u"bCalibrated", &S::bCalibrated, R::Calibration, 0},
    {G::Calibration, u"kX", &S::kX, R::Calibration, 0},
    {G::Calibration, u"kY", &S::kY, R::Calibration, 0},
    {G::Calibration, u"kcLX", &S::kcLX, R::Calibration, 0},
    {G::Calibration, u"kcLY", &S::kcLY, R::Calibration, 0},
};

template <typename Owner, typename T>
T& FieldOf(SettingsLeafValues& values, T Owner::*field) {
  // The branch must be chosen at compile time, because a member pointer of one owner cannot be
  // applied to the other and the unused branch would not compile.
  if constexpr (std::is_same_v<Owner, SettingsLeafValues>) {
    return values.*field;
  } else {
    return values.Settings.*field;
  }
}

template <typename Owner, typename T>
const T& FieldOf(const SettingsLeafValues& values, T Owner::*field) {
  if constexpr (std::is_same_v<Owner, SettingsLeafValues>) {
    return values.*field;
  } else {
    return values.Settings.*field;
  }
}

}  // namespace

std::span<const SettingsLeaf> SettingsLeaves() { return kLeaves; }

const char16_t* SettingsGroupName(SettingsGroup group) {
  switch (group) {
    case G::Device:
      return nullptr;
    case G::PenInfo:
      return u"PenInfo";
    case G::ScreenMap:
      return u"ScreenMap";
    case G::WorkArea:
      return u"WorkArea";
    case G::Calibration:
      return u"Calibration";
  }
  return nullptr;
}

bool IsFloatLeaf(const SettingsLeaf& leaf) {
  return std::holds_alternative<float TabletSettings::*>(leaf.Target);
}

void StoreLeaf(const SettingsLeaf& leaf, SettingsLeafValues& values, int64_t integer, float real, bool restoring) {
  // The cut comes before the conversion to the field, so a wider field also gets only the low
  // bits: with 8 bits, a restored 257 is stored as 1 and -1 as 255.
  if (restoring && leaf.RestoreBits == 8) integer = static_cast<uint8_t>(integer);
  if (restoring && leaf.RestoreBits == 16) integer = static_cast<uint16_t>(integer);
  std::visit(
      [&](auto field) {
        auto& target = FieldOf(values, field);
        using T = std::remove_reference_t<decltype(target)>;
        if constexpr (std::is_same_v<T, float>) {
          target = real;
        } else if constexpr (std::is_same_v<T, uint8_t>) {
          // This branch is picked by type, not by name, so another uint8_t leaf would be bounded
          // to 1 to 10 too. The cast comes first: 20 becomes 10, but 256 wraps to 0 and so becomes
          // the default 4.
          target = BoundMouseRate(static_cast<uint8_t>(integer));  // the one 8-bit leaf
        } else {
          target = static_cast<T>(integer);
        }
      },
      leaf.Target);
}

int64_t LeafInteger(const SettingsLeaf& leaf, const SettingsLeafValues& values) {
  return std::visit(
      [&](auto field) -> int64_t {
        const auto& value = FieldOf(values, field);
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<T, float>) {
          return 0;
        } else if constexpr (std::is_same_v<T, uint32_t>) {
          // Values from 2^31 up come out negative, so 0xFFFFFFFF is written as -1. StoreLeaf casts
          // -1 back to 0xFFFFFFFF, so the value survives a save and a read.
          return static_cast<int32_t>(value);
        } else {
          return value;
        }
      },
      leaf.Target);
}

float LeafFloat(const SettingsLeaf& leaf, const SettingsLeafValues& values) {
  // get_if returns a pointer to the stored member pointer, hence the two stars; it is null for a
  // leaf of another type.
  if (auto field = std::get_if<float TabletSettings::*>(&leaf.Target)) return values.Settings.**field;
  return 0;
}

}  // namespace corv
