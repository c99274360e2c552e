#include "settings/ui/FontFace.h"

#include <map>
#include <vector>

#include "settings/ui/GdiObject.h"

namespace corv::ui {

namespace {

// Being called at all proves that the face exists; returning 0 ends the enumeration.
int CALLBACK StopAtFirstFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// In order of preference; the CJK faces come first as they also carry Latin
// and Cyrillic letters.
std::vector<std::wstring> StandInFaces() {
  LOGFONTW gui{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
  return {L"\u5FAE\u8F6F\u96C5\u9ED1", L"Microsoft YaHei", L"SimSun", L"\u5B8B\u4F53", L"WenQuanYi Micro Hei",
          L"Noto Sans CJK SC", gui.lfFaceName, L"Segoe UI", L"Liberation Sans", L"DejaVu Sans", L"Noto Sans"};
}

}  // namespace

bool IsFaceInstalled(const wchar_t* face) {
  // LF_FACESIZE is 32 with the terminator, so a name of 31 characters passes and one of 32 is
  // refused before wcscpy_s would overflow.
  if (!face || !*face || wcslen(face) >= LF_FACESIZE) return false;
  // Enumeration is slow and fonts do not come and go while a page is drawn.
  static std::map<std::wstring, bool> known;
  if (auto it = known.find(face); it != known.end()) return it->second;
  WindowDC screen(nullptr);
  // Without a screen context the answer is unknown, so false is returned but not remembered.
  if (!screen) return false;
  LOGFONTW query{};
  // DEFAULT_CHARSET matches the face in whatever character sets it has.
  query.lfCharSet = DEFAULT_CHARSET;
  wcscpy_s(query.lfFaceName, face);
  bool found = false;
  EnumFontFamiliesExW(screen.Get(), &query, StopAtFirstFace, reinterpret_cast<LPARAM>(&found), 0);
  known.emplace(face, found);
  return found;
}

std::wstring InstalledFaceFor(const wchar_t* face) {
  static std::map<std::wstring, std::wstring> known;
  const std::wstring wanted = face ? face : L"";
  if (auto it = known.find(wanted); it != known.end()) return it->second;

  std::wstring chosen = wanted;
  if (!IsFaceInstalled(wanted.c_str())) {
    for (const std::wstring& candidate : StandInFaces()) {
      if (IsFaceInstalled(candidate.c_str())) {
        chosen = candidate;
        break;
      }
    }
  }
  known.emplace(wanted, chosen);
  return chosen;
}

bool FaceHasGlyphs(const wchar_t* face, const std::wstring& text) {
  if (text.empty()) return true;
  // GDI silently replaces a missing face, so without this test the glyphs of some other font would
  // be checked.
  if (!IsFaceInstalled(face)) return false;
  MemoryDC dc(nullptr);
  OwnedFont font(CreateFontW(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face));
  if (!dc || !font) return false;
  SelectedObject selected(dc.Get(), font.Get());
  std::vector<WORD> glyphs(text.size());
  if (GetGlyphIndicesW(dc.Get(), text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) {
    return false;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    // Surrogate halves and controls have no glyph of their own in any face.
    if (text[i] < 0x20 || (text[i] >= 0xD800 && text[i] <= 0xDFFF)) continue;
    // GGI_MARK_NONEXISTING_GLYPHS marks a missing glyph with 0xFFFF. As surrogates are skipped
    // above, characters beyond U+FFFF are not checked.
    if (glyphs[i] == 0xFFFF) return false;
  }
  return true;
}

std::wstring FaceShowing(const wchar_t* face, const std::wstring& text) {
  if (FaceHasGlyphs(face, text)) return face;
  for (const std::wstring& candidate : StandInFaces()) {
    if (FaceHasGlyphs(candidate.c_str(), text)) return candidate;
  }
  return face;
}

HFONT CreateFaceFont(int32_t height, const wchar_t* face) {
  const std::wstring installed = InstalledFaceFor(face);
  // A positive height is the cell height, a negative one the character height without internal
  // leading.
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     FF_SWISS | DEFAULT_PITCH, installed.c_str());
}

HFONT CreateUiFontLike(HFONT templateFont) {
  LOGFONTW font{};
  // GetObjectW returns the number of bytes written, so anything but the full size means the font
  // was not read.
  if (!templateFont || GetObjectW(templateFont, sizeof font, &font) != sizeof font) return nullptr;
  const std::wstring face = InstalledFaceFor(kUiFaceName);
  if (face.size() >= LF_FACESIZE) return nullptr;
  wcscpy_s(font.lfFaceName, face.c_str());
  // The template's character set may name one script; the face is chosen
  // for all of them.
  font.lfCharSet = DEFAULT_CHARSET;
  return CreateFontIndirectW(&font);
}

}  // namespace corv::ui
