#include "service/store/SettingsValues.h"

#include <optional>

#include "service/store/core/SettingsValueText.h"
#include "shared/win/WideText.h"

namespace corv {

std::u16string ReadText(XmlFile& file, IXMLDOMNode* parent, const wchar_t* name) {
  std::optional<std::wstring> text = file.GetChildText(parent, name);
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

}  // namespace corv
