/*
 * Reads one tablet model's keys from the layout document. The USB ids form the name of the model's
 * element, and each of the four groups inside it becomes a list of named rectangles. Absent parts
 * read as empty text, 0 or an empty list, so an incomplete file gives incomplete lists and no
 * error. Touch keys take their names from a child element chosen by UI language, the other groups
 * from the element tags.
 */
#include "settings/core/PanelLayout.h"

#include <limits>

namespace corv {

namespace {

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

std::u16string Bounded(std::u16string text) {
  if (text.size() > kMaxPanelKeyNameUnits) text.resize(kMaxPanelKeyNameUnits);
  return text;
}

// A missing child and an empty one both give empty text, which ParseLayoutNumber turns into 0.
std::u16string ChildText(const LayoutElement& element, std::u16string_view name) {
  std::unique_ptr<LayoutElement> child = element.FindChild(name);
  return child ? child->Text() : std::u16string();
}

int32_t ChildNumber(const LayoutElement& element, std::u16string_view name) {
  return ParseLayoutNumber(ChildText(element, name));
}

enum class NameSource { Tag, TouchName };

std::vector<PanelKey> ReadCategory(const LayoutElement& device, std::u16string_view category,
                                   NameSource nameSource, uint16_t uiLanguage) {
  std::vector<PanelKey> keys;
  std::unique_ptr<LayoutElement> group = device.FindChild(category);
  if (!group) return keys;
  // A key element without position children still gets an entry, so the keys after it keep their
  // index.
  for (const std::unique_ptr<LayoutElement>& key : group->ChildElements(kMaxPanelKeys)) {
    PanelKey entry;
    if (nameSource == NameSource::Tag) {
      entry.Name = Bounded(key->Name());
    } else {
      entry.Name = Bounded(ChildText(
          *key, uiLanguage == kSimplifiedChineseLanguage ? u"chinesesimplified" : u"english"));
    }
    entry.Left = ChildNumber(*key, u"left");
    entry.Top = ChildNumber(*key, u"top");
    entry.Right = ChildNumber(*key, u"right");
    entry.Bottom = ChildNumber(*key, u"bottom");
    keys.push_back(std::move(entry));
  }
  return keys;
}

}  // namespace

std::u16string LayoutDeviceName(uint16_t vendorId, uint16_t productId) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string name = u"QZ_";
  for (uint16_t value : {vendorId, productId}) {
    // Takes the four hexadecimal digits from the highest down and keeps leading zeros: 0x00A1
    // gives "00A1".
    for (int shift = 12; shift >= 0; shift -= 4) name.push_back(kHex[(value >> shift) & 0xF]);
    name.push_back(u'_');
  }
  name.pop_back();
  return name;
}

int32_t ParseLayoutNumber(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  int64_t value = 0;
  // One above the largest int32_t, so that 2147483648, the magnitude of the smallest one, survives
  // until the sign is applied.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Clamping after each digit keeps the next multiplication by 10 far inside 64 bits, however
    // long the run of digits is.
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  // Without a minus sign 2147483648 becomes 2147483647 here; with one it passes both tests
  // unchanged.
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

PanelKeyLists ReadPanelLayout(const PanelLayoutDocument& document, uint16_t vendorId,
                              uint16_t productId, uint16_t uiLanguage) {
  PanelKeyLists lists;
  std::unique_ptr<LayoutElement> root = document.DocumentElement();
  if (!root) return lists;
  std::unique_ptr<LayoutElement> device = root->FindChild(LayoutDeviceName(vendorId, productId));
  // A model the file does not describe has no keys to show; groups directly
  // under the document element belong to no model.
  if (!device) return lists;
  lists.HotkeyKeys = ReadCategory(*device, u"HOTKEY", NameSource::Tag, uiLanguage);
  lists.SoftkeyKeys = ReadCategory(*device, u"SOFTKEY", NameSource::Tag, uiLanguage);
  lists.DialKeys = ReadCategory(*device, u"DIAL", NameSource::Tag, uiLanguage);
  lists.TouchKeys = ReadCategory(*device, u"TOUCH", NameSource::TouchName, uiLanguage);
  return lists;
}

}  // namespace corv
