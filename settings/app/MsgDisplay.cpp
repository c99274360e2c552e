/*
 * Shows short texts in a borderless, topmost, layered bar along the bottom of the work area. A
 * text arrives by WM_COPYDATA, is translated through the language file, drawn into an off-screen
 * bitmap and handed to the system as the window's whole picture, so there is no WM_PAINT step. A
 * timer restarted by each such text hides the bar again. CreateBar must succeed before anything
 * can be seen. SetTextFont only notes its request, and the GDI+ font objects are made when first
 * needed.
 */
#include "settings/app/MsgDisplay.h"

#include <algorithm>
#include <vector>

#include "settings/ui/FontFace.h"
#include "shared/core/ServiceMessages.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {

const wchar_t* ClassName() { return Wide(kMessageBarWindowClass); }

// The family of `face`, else of the system's GUI font, else an installed
// sans-serif family; null when GDI+ knows none of them.
std::unique_ptr<Gdiplus::FontFamily> FamilyFor(const wchar_t* face) {
  std::vector<std::wstring> candidates{face ? face : L""};
  LOGFONTW guiFont{};
  if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof guiFont, &guiFont)) {
    candidates.push_back(guiFont.lfFaceName);
  }
  for (const wchar_t* common : {L"Tahoma", L"Microsoft Sans Serif", L"Liberation Sans", L"DejaVu Sans"}) {
    candidates.push_back(common);
  }
  for (const std::wstring& name : candidates) {
    // Constructing a family for a font that is not installed does not throw; IsAvailable is what
    // tells, so the loop goes on to the next name.
    auto family = std::make_unique<Gdiplus::FontFamily>(name.c_str());
    if (family->IsAvailable()) return family;
  }
  const Gdiplus::FontFamily* generic = Gdiplus::FontFamily::GenericSansSerif();
  // GDI+ owns the generic family object, so the caller gets a clone that its unique_ptr may
  // delete.
  if (generic && generic->IsAvailable()) return std::unique_ptr<Gdiplus::FontFamily>(generic->Clone());
  return nullptr;
}

}  // namespace

CMsgDisplay::~CMsgDisplay() {
  // The window goes before what its messages use.
  if (hwnd_) DestroyWindow(hwnd_);
  if (memoryDc_) DeleteDC(memoryDc_);
}

// False when the class cannot be registered or the window cannot be made. The format and the
// memory DC are kept if they already exist.
bool CMsgDisplay::CreateBar() {
  WNDCLASSEXW wc{};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = ClassName();
  if (!ui::RegisterPlainWindowClass(wc)) return false;
  if (!format_) {
    format_ = std::make_unique<Gdiplus::StringFormat>(Gdiplus::StringFormatFlagsNoWrap);
    format_->SetAlignment(Gdiplus::StringAlignmentCenter);
    format_->SetLineAlignment(Gdiplus::StringAlignmentNear);
  }
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea_, 0);
  if (!memoryDc_) memoryDc_ = CreateCompatibleDC(nullptr);
  // Made hidden: shown only by a text, and then without activation.
  return CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ClassName(), L"", WS_POPUP,
                         workArea_.left, workArea_.bottom - kBarHeight, workArea_.right - workArea_.left,
                         kBarHeight, nullptr, nullptr, GetModuleHandleW(nullptr), this) != nullptr;
}

// Drops the old font and family and marks the new ones as due; a text already on screen keeps its
// look until the next Render.
void CMsgDisplay::SetTextFont(const wchar_t* face, float sizePixels) {
  font_.reset();
  fontFamily_.reset();
  requestedFace_ = face ? face : L"";
  emSize_ = sizePixels;
  fontStyle_ = Gdiplus::FontStyleBold;
  textFace_.clear();
  fontDue_ = true;
}

void CMsgDisplay::ResolveFont() {
  if (!fontDue_) return;
  // Cleared before the work starts, because FamilyName below calls ResolveFont again and would
  // otherwise recurse without end.
  fontDue_ = false;
  fontFamily_ = FamilyFor(requestedFace_.c_str());
  // Holds the family really found, which may differ from the one requested. UseFamily leaves it
  // alone, so the next text starts from this face again.
  textFace_ = FamilyName();
  if (fontFamily_) {
    font_ = std::make_unique<Gdiplus::Font>(fontFamily_.get(), emSize_, fontStyle_, Gdiplus::UnitPixel);
  }
}

std::wstring CMsgDisplay::FamilyName() {
  ResolveFont();
  wchar_t name[LF_FACESIZE] = {};
  if (fontFamily_) fontFamily_->GetFamilyName(name);
  return name;
}

// Swaps family and font together, since Render measures with one and builds its outlines from the
// other. An unavailable name leaves both as they were.
void CMsgDisplay::UseFamily(const std::wstring& name) {
  if (!fontFamily_ || name == FamilyName()) return;
  auto family = std::make_unique<Gdiplus::FontFamily>(name.c_str());
  if (!family->IsAvailable()) return;
  fontFamily_ = std::move(family);
  font_ = std::make_unique<Gdiplus::Font>(fontFamily_.get(), emSize_, fontStyle_, Gdiplus::UnitPixel);
}

void CMsgDisplay::ShowText(const std::wstring& text) {
  text_ = text;
  ResolveFont();
  // The face of SetTextFont whenever it has the letters; else one that has.
  if (!textFace_.empty()) UseFamily(ui::FaceShowing(textFace_.c_str(), text_));
  // The window text lets other programs (and tests) read what the bar shows.
  if (hwnd_) SetWindowTextW(hwnd_, text_.c_str());
  Render();
}

// Redraws the whole bar at its present size. An empty text gives a bitmap with nothing drawn on
// it, which wipes the previous text.
void CMsgDisplay::Render() {
  if (!hwnd_ || !memoryDc_) return;
  if (!text_.empty()) ResolveFont();
  RECT client{};
  GetClientRect(hwnd_, &client);
  width_ = client.right - client.left;
  height_ = client.bottom - client.top;
  if (width_ <= 0 || height_ <= 0) return;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memoryDc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return;
  HGDIOBJ previous = SelectObject(memoryDc_, bitmap);
  {
    // The inner block ends the Graphics object before the bitmap is passed on and deselected, so
    // its drawing is finished by then.
    Gdiplus::Graphics graphics(memoryDc_);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    if (font_ && fontFamily_ && !text_.empty()) {
      const int length = static_cast<int>(text_.size());
      Gdiplus::RectF measured;
      graphics.MeasureString(text_.c_str(), length, font_.get(), Gdiplus::RectF(0, 0, 0, 0), format_.get(),
                             &measured);
      const float W = static_cast<float>(width_);
      const float H = static_cast<float>(height_);
      // A text wider than the bar starts at its left edge and is cut at the right.
      Gdiplus::RectF box(std::max(0.0f, (W - measured.Width) / 2), (H - measured.Height) / 2,
                         std::min(measured.Width, W), measured.Height);

      Gdiplus::GraphicsPath shadow;
      Gdiplus::RectF shadowBox = box;
      shadowBox.Offset(shadowOffset_, shadowOffset_);
      shadow.AddString(text_.c_str(), length, fontFamily_.get(), fontStyle_, emSize_, shadowBox, format_.get());
      Gdiplus::SolidBrush shadowBrush{Gdiplus::Color(shadowColor_)};
      graphics.FillPath(&shadowBrush, &shadow);

      Gdiplus::GraphicsPath path;
      path.AddString(text_.c_str(), length, fontFamily_.get(), fontStyle_, emSize_, box, format_.get());
      Gdiplus::Pen outline(Gdiplus::Color(outlineColor_), 1.0f);
      Gdiplus::SolidBrush fill{Gdiplus::Color(fillColor_)};
      // The outline goes first, so the fill then covers the half of the pen stroke that lies
      // inside the letters.
      graphics.DrawPath(&outline, &path);
      graphics.FillPath(&fill, &path);
    }
  }
  HDC windowDc = GetDC(hwnd_);
  SIZE size{width_, height_};
  POINT source{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // The null position leaves the window where it is, so a bar the user has dragged stays there
  // when its text changes.
  UpdateLayeredWindow(hwnd_, windowDc, nullptr, &size, memoryDc_, &source, 0, &blend, ULW_ALPHA);
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
  SelectObject(memoryDc_, previous);
  DeleteObject(bitmap);
  ReleaseDC(hwnd_, windowDc);
}

void CMsgDisplay::Hide() {
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
  showing_ = false;
  if (hwnd_) KillTimer(hwnd_, kHideTimer);
}

std::wstring CMsgDisplay::Translate(const std::wstring& text) const {
  // Cut to the same length that the buffer below allows, leaving room for its NUL.
  if (languageFile_.empty()) return text.substr(0, kTextUnits - 1);
  wchar_t shown[kTextUnits] = {};
  // The text is both key and default, so one without an entry in the file is shown untranslated.
  GetPrivateProfileStringW(L"MENU", text.c_str(), text.c_str(), shown, kTextUnits,
                           languageFile_.c_str());
  return shown;
}

void CMsgDisplay::OnCopyData(const COPYDATASTRUCT* data) {
  std::wstring text;
  if (data && data->lpData) {
    // Up to the NUL, and never past the bytes that came.
    const auto* units = static_cast<const wchar_t*>(data->lpData);
    // Whole units only: 7 bytes give 3 units and the odd byte is ignored.
    const size_t count = data->cbData / sizeof(wchar_t);
    text.assign(units, std::find(units, units + count, L'\0'));
  }
  ShowText(Translate(text));
  // Every text keeps the bar up for the whole duration after it.
  KillTimer(hwnd_, kHideTimer);
  SetTimer(hwnd_, kHideTimer, ShowDuration, nullptr);
  ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  showing_ = true;
}

LRESULT CMsgDisplay::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COPYDATA:
      // The sender's data is valid only during this message, so OnCopyData copies the text out of
      // it.
      OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
      break;
    case WM_TIMER:
      if (wParam == kHideTimer) Hide();
      break;
    case WM_LBUTTONDOWN:
      // The user drags the bar by any point.
      ReleaseCapture();
      // Posing as a press on a title bar starts the system's own move loop, though the bar has no
      // caption.
      SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      return 0;
    default:
      break;
  }
  return DefaultHandling(message, wParam, lParam);
}

}  // namespace corv
