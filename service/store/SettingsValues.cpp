/*
 * Converts between the text of a settings element's children and typed values. The single-value
 * functions wrap the document's text access, with integers and floats going through the shared
 * parse and format functions. ReadLeaves and WriteLeaves use them for a whole group, driven by the
 * SettingsLeaves table, so that table decides which names are read and written.
 */
#include "service/store/SettingsValues.h"

#include <optional>

#include "service/store/core/SettingsValueText.h"
#include "shared/win/WideText.h"

namespace corv {

std::u16string ReadText(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name) {
  std::optional<std::wstring> text = file.GetChildText(parent, name);
  // A missing child and an empty one give the same result, so callers cannot tell them apart.
  return text ? FromWide(*text) : std::u16string();
}

int64_t ReadInteger(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name) {
  return ParseSettingsInteger(ReadText(file, parent, name));
}

float ReadFloat(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name) {
  return ParseSettingsFloat(ReadText(file, parent, name));
}

void WriteText(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name, const std::u16string& text) {
  file.SetChildText(parent, name, ToWide(text).c_str());
}

void WriteInteger(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name, int64_t value) {
  file.SetChildText(parent, name, ToWide(FormatSettingsInteger(value)).c_str());
}

void WriteFloat(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name, float value) {
  file.SetChildText(parent, name, ToWide(FormatSettingsFloat(value)).c_str());
}

void ReadLeaves(XmlFile& file, IXMLDOMNode* element, SettingsGroup group, std::optional<RestoreSet> only,
                SettingsLeafValues& values) {
  for (const SettingsLeaf& leaf : SettingsLeaves()) {
    // With `only` set, just the group's leaves belonging to that restore set are touched; without
    // it, the whole group is read.
    if (leaf.Group != group || (only && leaf.RestoredBy != *only)) continue;
    const wchar_t* name = Wide(leaf.Name);
    if (IsFloatLeaf(leaf)) {
      // StoreLeaf takes an integer and a float, and the one that does not fit the leaf's kind is
      // passed as 0. The last argument says whether this is a restore.
      StoreLeaf(leaf, values, 0, ReadFloat(file, element, name), only.has_value());
    } else {
      StoreLeaf(leaf, values, ReadInteger(file, element, name), 0, only.has_value());
    }
  }
}

void WriteLeaves(XmlFile& file, IXMLDOMNode* element, SettingsGroup group, const SettingsLeafValues& values) {
  for (const SettingsLeaf& leaf : SettingsLeaves()) {
    if (leaf.Group != group) continue;
    const wchar_t* name = Wide(leaf.Name);
    if (IsFloatLeaf(leaf)) {
      WriteFloat(file, element, name, LeafFloat(leaf, values));
    } else {
      WriteInteger(file, element, name, LeafInteger(leaf, values));
    }
  }
}

}  // namespace corv
