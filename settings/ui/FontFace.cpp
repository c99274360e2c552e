#include "settings/ui/FontFace.h"

#include <map>

#include "settings/ui/GdiObject.h"

namespace corv::ui {

namespace {

int CALLBACK StopAtFirstFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

}  // namespace

bool IsFaceInstalled(const wchar_t* face) {
  if (!face || !*face || wcslen(face) >= LF_FACESIZE) return false;
  WindowDC screen(nullptr);
  if (!screen) return false;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  wcscpy_s(query.lfFaceName, face);
  bool found = false;
  EnumFontFamiliesExW(screen.Get(), &query, StopAtFirstFace, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

std::wstring InstalledFaceFor(const wchar_t* face) {
  // Looked up once per face: enumeration is slow and fonts do not come and go
  // while a page is drawn.
  static std::map<std::wstring, std::wstring> known;
  const std::wstring wanted = face ? face : L"";
  if (auto it = known.find(wanted); it != known.end()) return it->second;

  std::wstring chosen = wanted;
  if (!IsFaceInstalled(wanted.c_str())) {
    LOGFONTW gui{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    const wchar_t* candidates[] = {gui.lfFaceName, L"Segoe UI", L"Liberation Sans", L"DejaVu Sans",
                                   L"Noto Sans"};
    for (const wchar_t* candidate : candidates) {
      if (IsFaceInstalled(candidate)) {
        chosen = candidate;
        break;
      }
    }
  }
  known.emplace(wanted, chosen);
  return chosen;
}

HFONT CreateFaceFont(int32_t height, const wchar_t* face) {
  const std::wstring installed = InstalledFaceFor(face);
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     FF_SWISS | DEFAULT_PITCH, installed.c_str());
}

}  // namespace corv::ui
