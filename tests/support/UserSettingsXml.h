// Settings files that end-to-end tests give the service: a model's element
// with the whole tablet on the whole screen, absolute, mouse path, and the
// key lists a test needs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace corv::testing {

inline std::string XmlText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      default: out += c;
    }
  }
  return out;
}

// One key's record: <element><ButtonFunction>code</ButtonFunction>...</element>.
inline std::string KeyRecord(const char* element, int code, const std::string& keyStroke = "",
                             const std::string& path = "") {
  return std::string("<") + element + "><ButtonFunction>" + std::to_string(code) + "</ButtonFunction><AppPath>" +
         XmlText(path) + "</AppPath><KeyStroke>" + XmlText(keyStroke) + "</KeyStroke></" + element + ">";
}

// The element of model 6A1D `productId`, whose surface is maxX by maxY, with
// its pen-button, express-key and dial records.
inline std::string DeviceElementWithKeys(uint16_t productId, uint32_t maxX, uint32_t maxY,
                                         const std::string& penButtons, const std::string& hotkeys,
                                         const std::string& dials) {
  char name[16];
  snprintf(name, sizeof name, "QZ_6A1D_%04X", productId);
  return std::string("<") + name + "><WindowsInk>0</WindowsInk><ScreenId>0</ScreenId>"
         "<TabletMonitorNumber>0</TabletMonitorNumber><WorkOrientation>0</WorkOrientation>"
         "<TabletWorkMode>1</TabletWorkMode><MouseRate>4</MouseRate><AntiAliasing>0</AntiAliasing>"
         "<PenInfo><PressureLeft>0</PressureLeft><PressureMiddleX>0.5</PressureMiddleX>"
         "<PressureMiddleY>0.5</PressureMiddleY><PressureRight>1</PressureRight></PenInfo>"
         "<ScreenMap><left>0</left><top>0</top><right>1920</right><bottom>1080</bottom></ScreenMap>"
         "<WorkArea><left>0</left><top>0</top><right>" + std::to_string(maxX) + "</right><bottom>" +
         std::to_string(maxY) + "</bottom></WorkArea>"
         "<AppList><CurrentUseCount>1</CurrentUseCount><AppID0><ApplicationName></ApplicationName>"
         "<ApplicationPath></ApplicationPath></AppID0></AppList>"
         "<AppID0><PenButtonData>" + penButtons + "</PenButtonData><HotkeyData>" + hotkeys +
         "</HotkeyData><SoftkeyData></SoftkeyData><DialData>" + dials +
         "</DialData><TouchData></TouchData></AppID0></" + name + ">";
}

// The element of hid2 model `productId` with its pen-button and express-key records.
inline std::string Hid2DeviceElement(uint16_t productId, const std::string& penButtons, const std::string& hotkeys) {
  return DeviceElementWithKeys(productId, 32767, 20000, penButtons, hotkeys, "");
}

}  // namespace corv::testing
