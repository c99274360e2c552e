// The message bar: a layered strip 40 pixels high along the bottom of the
// primary screen's work area on which only an outlined, shadowed text shows.
// The service sends it short texts (WM_COPYDATA to the window of class
// "MsgDisplay"); each is translated through the language file's "MENU"
// section and shown for one second. It never takes the keyboard focus, so
// the drawing program in front keeps it.
#pragma once

#include <windows.h>
#include <objidl.h>  // gdiplus.h needs it under WIN32_LEAN_AND_MEAN
#include <gdiplus.h>

#include <memory>
#include <string>

#include "settings/ui/Window.h"

namespace corv {

// Draws with the program's GDI+ session, which must be running.
class CMsgDisplay : public ui::Window {
 public:
  static constexpr UINT kHideTimer = 1;
  static constexpr UINT ShowDuration = 1000;  // ms
  static constexpr int kBarHeight = 40;
  // Texts are looked up in a buffer of 100 units.
  static constexpr size_t kTextUnits = 100;

  CMsgDisplay() = default;
  ~CMsgDisplay() override;

  // Creates the (hidden) window; false when it could not be made.
  bool CreateBar();
  // Bold, in pixels; an unknown face falls back to the system's GUI face. A
  // text whose letters that face lacks (Chinese on a Latin face) is drawn in
  // an installed face that has them. The family is looked for when the first
  // text needs it: the look-up reads the system's fonts, which the start of
  // the program does not wait for.
  void SetTextFont(const wchar_t* face, float sizePixels);
  // The family the current text is drawn in.
  std::wstring FamilyName();
  void SetFillColor(Gdiplus::ARGB color) { fillColor_ = color; }
  // The language file whose "MENU" section translates the service's texts;
  // without one a text shows as it came.
  void SetLanguageFile(std::wstring path) { languageFile_ = std::move(path); }

  void ShowText(const std::wstring& text);
  void Render();
  void Hide();

  bool IsShowing() const { return showing_; }
  const std::wstring& Text() const { return text_; }
  const RECT& WorkArea() const { return workArea_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnCopyData(const COPYDATASTRUCT* data);
  // Finds the family of SetTextFont once it is needed.
  void ResolveFont();
  void UseFamily(const std::wstring& name);
  std::wstring Translate(const std::wstring& text) const;

  HDC memoryDc_ = nullptr;
  std::wstring text_;
  std::wstring languageFile_;
  int width_ = 0;
  int height_ = 0;
  std::wstring requestedFace_;  // as SetTextFont was given it
  bool fontDue_ = false;        // SetTextFont's family not looked for yet
  std::wstring textFace_;       // the family SetTextFont chose
  std::unique_ptr<Gdiplus::FontFamily> fontFamily_;
  std::unique_ptr<Gdiplus::Font> font_;
  float emSize_ = 25.0f;
  INT fontStyle_ = Gdiplus::FontStyleBold;
  std::unique_ptr<Gdiplus::StringFormat> format_;  // made with the window
  Gdiplus::ARGB fillColor_ = 0xFFFFFF00;
  Gdiplus::ARGB outlineColor_ = 0xFF000000;
  Gdiplus::ARGB shadowColor_ = 0x96000000;
  float shadowOffset_ = 2.0f;
  bool showing_ = false;
  RECT workArea_{};
};

}  // namespace corv
