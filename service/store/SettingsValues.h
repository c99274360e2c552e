// Typed reads and writes of one child element's text in a settings document,
// in the number formats the settings files use. Absent or empty elements read
// as 0 or the empty text. These raise ComError like the document does.
#pragma once

#include <cstdint>
#include <string>

#include <optional>

#include "service/store/core/SettingsSchema.h"
#include "shared/win/XmlFile.h"
#include "shared/win/WideText.h"

namespace corv {

std::u16string ReadText(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name);
int64_t ReadInteger(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name);
float ReadFloat(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name);

void WriteText(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name, const std::u16string& text);
void WriteInteger(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name, int64_t value);
void WriteFloat(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name, float value);

// Reads the leaves of `group` (of one restore set only, when given) from
// `element`, the group's element; a restore reads them with the link's widths.
void ReadLeaves(XmlFile& file, IXMLDOMNode* element, SettingsGroup group, std::optional<RestoreSet> only,
                SettingsLeafValues& values);
// Writes every leaf of `group` into `element`.
void WriteLeaves(XmlFile& file, IXMLDOMNode* element, SettingsGroup group, const SettingsLeafValues& values);

}  // namespace corv
