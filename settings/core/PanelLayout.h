// The keys of a tablet as the panel layout file (res\layout_panel.xml)
// describes them: per model an element "QZ_<vendor>_<product>" holding the
// groups HOTKEY, SOFTKEY, DIAL and TOUCH, each with one element per key in
// key order and the key's rectangle in "left", "top", "right", "bottom".
// The file is read through the small element view below, so the reading
// rules do not depend on the XML library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

// Read-only view of one element of the layout file.
class LayoutElement {
 public:
  virtual ~LayoutElement() = default;
  // The first child element of that name, or null.
  virtual std::unique_ptr<LayoutElement> FindChild(std::u16string_view name) const = 0;
  // The child elements in document order (comments and text do not count),
  // at most `limit` of them.
  virtual std::vector<std::unique_ptr<LayoutElement>> ChildElements(size_t limit) const = 0;
  virtual std::u16string Name() const = 0;
  virtual std::u16string Text() const = 0;
};

// The loaded layout file.
class PanelLayoutDocument {
 public:
  virtual ~PanelLayoutDocument() = default;
  // Null when the file did not load.
  virtual std::unique_ptr<LayoutElement> DocumentElement() const = 0;
};

struct PanelKey {
  std::u16string Name;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

struct PanelKeyLists {
  std::vector<PanelKey> HotkeyKeys;
  std::vector<PanelKey> SoftkeyKeys;
  std::vector<PanelKey> DialKeys;
  std::vector<PanelKey> TouchKeys;
};

// More keys than any key category can carry; further elements are ignored.
inline constexpr size_t kMaxPanelKeys = 64;
// Key names are shown in the key tabs, whose texts hold at most 99 units.
inline constexpr size_t kMaxPanelKeyNameUnits = 99;
// The UI language whose touch-key names come from "chinesesimplified".
inline constexpr uint16_t kSimplifiedChineseLanguage = 2052;

// "QZ_%04X_%04X" with the USB ids in upper-case hexadecimal.
std::u16string LayoutDeviceName(uint16_t vendorId, uint16_t productId);

// A signed decimal number as the position texts hold it: leading white
// space and a sign allowed, conversion stops at the first other character,
// no digits give 0; values beyond 32 bits are clamped.
int32_t ParseLayoutNumber(std::u16string_view text);

// The tablet's keys; all four lists empty when the document did not load or
// has no element for the model.
PanelKeyLists ReadPanelLayout(const PanelLayoutDocument& document, uint16_t vendorId,
                              uint16_t productId, uint16_t uiLanguage);

}  // namespace corv
