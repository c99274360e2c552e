// Where the controls of a key tab go and which ids they carry. Key
// rectangles are in the tab's design space (556 x 400) and scaled to the
// tab's real size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "settings/core/Geometry.h"
#include "settings/core/PanelLayout.h"
#include "settings/pages/keys/core/FunctionPageState.h"
#include "shared/core/KeyFunction.h"

namespace corv {

inline constexpr int kKeyTabDesignWidth = 556;
inline constexpr int kKeyTabDesignHeight = 400;
// The part of the design space, from (0, 0), that the tab's picture frame
// covers and the panel picture shows in: the restore button's row lies below
// it, and the frame ends a pixel short of the tab's right edge. The panel
// layout file keeps every key with its label, description line and dial
// frame inside it, and the pictures draw their panel inside it (the picture
// script reads these two values).
inline constexpr int kKeyPanelDesignRight = 552;
inline constexpr int kKeyPanelDesignBottom = 360;
// Each id block leaves room for this many keys.
inline constexpr size_t kMaxKeysPerTab = 20;

struct KeyTabIds {
  int FirstComboId;
  int PictureFrameId;
  int RestoreButtonId;
  KeyCategory Category;
  size_t CategoryLimit;  // keys the category's record block can hold
};
const KeyTabIds& KeyTabIdsOf(KeyTab tab);

struct KeyControlLayout {
  int ComboId = 0;
  int LabelId = 0;
  int DescriptionId = 0;
  Rect Combo;
  Rect Label;
  Rect Description;
  bool LabelLeftAligned = false;
  std::u16string LabelText;
};

// One frame around the four modes of a dial.
struct DialGroupLayout {
  int Id = 0;
  int DialNumber = 0;
  Rect Frame;
};

struct KeyTabLayout {
  std::vector<KeyControlLayout> Keys;
  std::vector<DialGroupLayout> DialGroups;
};

// The tab's scale factors are held as floats; a design coordinate becomes
// the integer part of its scaled value.
struct DesignToPage {
  float Sx = 1.0f;
  float Sy = 1.0f;
  static DesignToPage ForPage(int pageWidth, int pageHeight);
  Rect Scale(int left, int top, int right, int bottom) const;
};

// The layout of the tab's keys: at most kMaxKeysPerTab and the category's
// limit. Dial groups frame four modes each; a last dial with fewer modes
// listed is framed around the modes it has.
KeyTabLayout LayOutKeyTab(KeyTab tab, std::span<const PanelKey> keys, const DesignToPage& scale);

// The line under a key's drop-down, or nothing when the line is hidden.
std::optional<std::u16string> KeyDescription(KeyTab tab, const wire::KeyFunction& function);

// The panel picture (PNG id) of a tab for the tablet's USB ids; 0 for none.
int PanelPictureId(KeyTab tab, uint16_t vendorId, uint16_t productId);

}  // namespace corv
