#include "settings/ui/skin/PngResource.h"

#include <objidl.h>

#include <cstring>

namespace corv::ui {

namespace {

// An IStream over a copy of the resource in movable global memory; the
// stream frees the memory when released.
IStream* OpenResourceStream(UINT resourceId) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), L"PNG");
  if (!found) return nullptr;
  const DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data || size == 0) return nullptr;
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!copy) return nullptr;
  void* target = GlobalLock(copy);
  if (!target) {
    GlobalFree(copy);
    return nullptr;
  }
  std::memcpy(target, data, size);
  GlobalUnlock(copy);
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream))) {
    GlobalFree(copy);
    return nullptr;
  }
  return stream;
}

// Decodes the stream and copies the pixels into a bitmap that does not need
// the stream any more.
int DecodeToBitmap(IStream* stream, std::unique_ptr<Gdiplus::Bitmap>& image) {
  std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream));
  if (!decoded || decoded->GetLastStatus() != Gdiplus::Ok) return kPngUndecodable;
  const UINT width = decoded->GetWidth();
  const UINT height = decoded->GetHeight();
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return kPngUndecodable;
  auto own = std::make_unique<Gdiplus::Bitmap>(static_cast<INT>(width), static_cast<INT>(height),
                                               PixelFormat32bppARGB);
  if (own->GetLastStatus() != Gdiplus::Ok) return kPngMissing;
  Gdiplus::Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
  Gdiplus::BitmapData from{}, to{};
  if (decoded->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &from) != Gdiplus::Ok)
    return kPngUndecodable;
  if (own->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &to) != Gdiplus::Ok) {
    decoded->UnlockBits(&from);
    return kPngMissing;
  }
  for (UINT y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(to.Scan0) + static_cast<ptrdiff_t>(y) * to.Stride,
                static_cast<const uint8_t*>(from.Scan0) + static_cast<ptrdiff_t>(y) * from.Stride,
                static_cast<size_t>(width) * 4);
  own->UnlockBits(&to);
  decoded->UnlockBits(&from);
  image = std::move(own);
  return kPngLoaded;
}

}  // namespace

int LoadPngResource(UINT resourceId, std::unique_ptr<Gdiplus::Bitmap>& image) {
  image.reset();
  IStream* stream = OpenResourceStream(resourceId);
  if (!stream) return kPngMissing;
  const int result = DecodeToBitmap(stream, image);
  stream->Release();
  return result;
}

int LoadPngImage(BitmapImage& image, UINT resourceId) {
  image.Destroy();
  std::unique_ptr<Gdiplus::Bitmap> picture;
  const int result = LoadPngResource(resourceId, picture);
  if (result != kPngLoaded) return result;
  const INT width = static_cast<INT>(picture->GetWidth());
  const INT height = static_cast<INT>(picture->GetHeight());
  if (!image.Create(width, height)) return kPngMissing;
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data{};
  if (picture->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
    image.Destroy();
    return kPngUndecodable;
  }
  for (INT y = 0; y < height; ++y)
    std::memcpy(image.Bits() + static_cast<size_t>(y) * width * 4,
                static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
                static_cast<size_t>(width) * 4);
  picture->UnlockBits(&data);
  image.Premultiply();
  return kPngLoaded;
}

bool DrawPictureStretched(HDC dc, Gdiplus::Image& picture, int32_t x, int32_t y, int32_t width,
                          int32_t height, bool antiAlias) {
  Gdiplus::Graphics graphics(dc);
  if (antiAlias) graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  return graphics.DrawImage(&picture, x, y, width, height) == Gdiplus::Ok;
}

}  // namespace corv::ui
