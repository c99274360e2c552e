/*
 * Turns a tab's key rectangles into control ids, scaled rectangles and label texts, and picks the
 * description line and the panel picture that go with them. LayOutKeyTab takes the id blocks and
 * the key limit from KeyTabIdsOf and passes each rectangle through DesignToPage, so offsets around
 * a key are in design units and grow with the page. The functions hold no state beyond constant
 * tables: equal input gives an equal layout.
 */
#include "settings/pages/keys/core/KeyTabLayout.h"

#include <algorithm>
#include <string>

#include "shared/core/SettingsLink.h"

namespace corv {
namespace {

// Dial group frames take one id per dial, below the dial drop-downs: one id
// per mode would run into the drop-downs from the third dial on.
constexpr int kFirstDialGroupId = 33145;

std::u16string Numbered(char16_t letter, size_t number) {
  std::u16string text(1, letter);
  for (char c : std::to_string(number)) text.push_back(static_cast<char16_t>(c));
  text.push_back(u':');
  return text;
}

// The search stops at N, so a field filled to its end without a NUL is read whole and no further.
template <size_t N>
std::u16string FieldText(const char16_t (&field)[N]) {
  size_t length = 0;
  while (length < N && field[length] != 0) ++length;
  return std::u16string(field, length);
}

}  // namespace

const KeyTabIds& KeyTabIdsOf(KeyTab tab) {
  static const KeyTabIds hotkey{33000, 1127, 1126, KeyCategory::Hotkey, kMaxKeyFunctions};
  static const KeyTabIds softkey{33210, 1279, 1280, KeyCategory::Softkey, kMaxKeyFunctions};
  // Each mode of a dial is a key with its own drop-down, hence four keys for each dial group.
  static const KeyTabIds dial{33150, 1212, 1125, KeyCategory::Dial, kMaxDialGroups * 4};
  static const KeyTabIds touch{33060, 1142, 1038, KeyCategory::Touch, kMaxTouchFunctions};
  switch (tab) {
    case KeyTab::Hotkey: return hotkey;
    case KeyTab::Softkey: return softkey;
    case KeyTab::Dial: return dial;
    case KeyTab::Touch: break;
  }
  return touch;
}

DesignToPage DesignToPage::ForPage(int pageWidth, int pageHeight) {
  DesignToPage scale;
  // A page 834 wide gives 834 / 556 = 1.5.
  scale.Sx = static_cast<float>(static_cast<double>(pageWidth) / kKeyTabDesignWidth);
  scale.Sy = static_cast<float>(static_cast<double>(pageHeight) / kKeyTabDesignHeight);
  return scale;
}

Rect DesignToPage::Scale(int left, int top, int right, int bottom) const {
  // The cast cuts toward zero: at a factor of 1.5, 101 becomes 151 and -1 becomes -1.
  auto x = [this](int c) { return static_cast<int>(static_cast<float>(c) * Sx); };
  auto y = [this](int c) { return static_cast<int>(static_cast<float>(c) * Sy); };
  return Rect{x(left), y(top), x(right), y(bottom)};
}

KeyTabLayout LayOutKeyTab(KeyTab tab, std::span<const PanelKey> keys, const DesignToPage& scale) {
  const KeyTabIds& ids = KeyTabIdsOf(tab);
  // More than kMaxKeysPerTab keys would push the drop-down ids into the label ids, and keys past
  // CategoryLimit would have no record to be stored in.
  const size_t n = std::min({keys.size(), kMaxKeysPerTab, ids.CategoryLimit});
  KeyTabLayout layout;
  for (size_t i = 0; i < n; ++i) {
    const PanelKey& key = keys[i];
    const int L = key.Left, T = key.Top, R = key.Right, B = key.Bottom;
    KeyControlLayout control;
    control.ComboId = ids.FirstComboId + static_cast<int>(i);
    // The three id blocks lie 20 apart: the hotkey at i = 2 gets drop-down 33002, label 33022 and
    // description 33042.
    control.LabelId = control.ComboId + static_cast<int>(kMaxKeysPerTab);
    control.DescriptionId = control.ComboId + 2 * static_cast<int>(kMaxKeysPerTab);
    control.Combo = scale.Scale(L, T, R, B);
    switch (tab) {
      case KeyTab::Hotkey:
      case KeyTab::Softkey:
        control.LabelText = Numbered(u'K', i + 1);
        control.Label = scale.Scale(L - 60, T, L - 20, B);
        control.Description = scale.Scale(L - 30, B, R + 30, B + 24);
        break;
      case KeyTab::Dial:
        // Dial labels count from 0 and key labels from 1, so the first ones read "D0:" and "K1:".
        control.LabelText = Numbered(u'D', i);
        control.Label = scale.Scale(L - 60, T, L - 20, B);
        control.Description = scale.Scale(L - 30, B + 10, R + 30, B + 34);
        // Every fourth mode opens a frame that reaches down to the dial's last mode. With n = 6, i
        // = 4 opens frame 33146 for dial 1, and the index is held at 5, because keys[7] is not
        // part of the layout.
        if (i % 4 == 0) {
          // The frame runs outside the labels and the description lines, so
          // none of them is crossed by it.
          const PanelKey& last = keys[std::min(i + 3, n - 1)];
          layout.DialGroups.push_back(DialGroupLayout{
              kFirstDialGroupId + static_cast<int>(i / 4), static_cast<int>(i / 4),
              scale.Scale(L - 64, T - 20, R + 34, last.Bottom + 36)});
        }
        break;
      case KeyTab::Touch:
        control.LabelText = key.Name;
        // A touch label holds the key's name instead of a short number, so it gets 130 units and
        // ends right at the drop-down.
        control.Label = scale.Scale(L - 130, T, L, B);
        control.LabelLeftAligned = true;
        control.Description = scale.Scale(L - 30, B, R + 30, B + 20);
        break;
    }
    layout.Keys.push_back(std::move(control));
  }
  return layout;
}

// The function code decides which field holds the text, and the tab decides which codes count: a
// touch key accepts both keystroke codes, the other tabs one each. An empty field still gives an
// empty string, which is not the same as nullopt.
std::optional<std::u16string> KeyDescription(KeyTab tab, const wire::KeyFunction& function) {
  const uint32_t code = function.FunctionCode;
  switch (tab) {
    case KeyTab::Hotkey:
    case KeyTab::Softkey:
      if (code == FUNC_KEYSTROKE) return FieldText(function.KeyStroke);
      if (code == FUNC_RUN) return FieldText(function.AppPath);
      break;
    case KeyTab::Dial:
      if (code == FUNC_DIAL_KEYSTROKE) return FieldText(function.KeyStroke);
      break;
    case KeyTab::Touch:
      if (code == FUNC_KEYSTROKE || code == FUNC_DIAL_KEYSTROKE) return FieldText(function.KeyStroke);
      break;
  }
  return std::nullopt;
}

int PanelPictureId(KeyTab tab, uint16_t vendorId, uint16_t productId) {
  switch (tab) {
    case KeyTab::Hotkey:
      // The vendor matters for this product alone. The pair has to be tested before the switch,
      // which gives 218 for 0x1001 whatever the vendor.
      if (productId == 0x1001 && vendorId == 0x6A2E) return 309;
      switch (productId) {
        case 0x0002: return 223;
        case 0x0003: return 231;
        case 0x0004: return 299;
        case 0x0005: return 278;
        case 0x0006: return 259;
        case 0x0008: return 280;
        case 0x004D:
        case 0x1001: return 218;
        case 0x1002: return 255;
        case 0x1003:
        case 0x1004: return 296;
        default: return 0;
      }
    case KeyTab::Softkey:
      if (productId == 0x0001) return 268;
      if (productId == 0x0004) return 264;
      return 0;
    case KeyTab::Dial:
      if (productId == 0x0006) return 258;
      if (productId == 0x004D || productId == 0x1004) return 227;
      if (productId == 0x1001) return 217;
      return 0;
    case KeyTab::Touch:
      if (productId == 0x0002) return 226;
      if (productId == 0x0003) return 234;
      return 0;
  }
  return 0;
}

}  // namespace corv
