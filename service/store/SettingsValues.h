// Typed reads and writes of one child element's text in a settings document,
// in the number formats the settings files use. Absent or empty elements read
// as 0 or the empty text. These raise ComError like the document does.
#pragma once

#include <cstdint>
#include <string>

#include "shared/win/XmlFile.h"

namespace corv {

inline const wchar_t* W(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

std::u16string ReadText(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name);
int64_t ReadInteger(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name);
float ReadFloat(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name);

void WriteText(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name, const std::u16string& text);
void WriteInteger(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name, int64_t value);
void WriteFloat(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name, float value);

}  // namespace corv
