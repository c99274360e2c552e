/*
 * Turns PNG resources into pictures and draws them stretched. LoadPngResource gives a GDI+ bitmap
 * with plain alpha; LoadPngImage gives a premultiplied copy from the picture cache, which fills
 * itself through DecodePngImage. Both decoders read the resource through a memory stream and
 * release it themselves. GDI+ has to be running for decoding and drawing.
 */
#include "settings/ui/skin/PngResource.h"

#include <objidl.h>

#include <cstring>

#include "settings/ui/skin/PictureCache.h"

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
  // CreateStreamOnHGlobal needs a handle from GlobalAlloc, which resource memory is not, hence the
  // copy.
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
  // TRUE passes the memory to the stream only on success; after a failure it is still ours to
  // free.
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
  // At the limit, 16384 x 16384 pixels of 4 bytes are 1 GiB, which still fits a signed 32-bit
  // size.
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
  // Each bitmap has its own stride, which may exceed the row or be negative, so rows are copied
  // singly with signed offsets.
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
  // The decoder's bitmap is gone when this returns, so nothing reads the stream after its release.
  const int result = DecodeToBitmap(stream, image);
  stream->Release();
  return result;
}

int LoadPngImage(BitmapImage& image, UINT resourceId) {
  // Copying a picture costs a small part of decoding it again.
  if (const std::shared_ptr<const BitmapImage> decoded = CachedPicture(resourceId))
    return image.CopyFrom(*decoded) ? kPngLoaded : kPngMissing;
  // Not a picture: decoded once more to tell why.
  return DecodePngImage(image, resourceId);
}

// Must not go through CachedPicture: the cache calls this to fill itself, also on the MakeAhead
// thread, while the cache belongs to the user-interface thread.
int DecodePngImage(BitmapImage& image, UINT resourceId) {
  image.Destroy();
  IStream* stream = OpenResourceStream(resourceId);
  if (!stream) return kPngMissing;
  int result = kPngUndecodable;
  {
    // GDI+ may read the stream for as long as decoded lives, so the block ends before the Release
    // below.
    std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream));
    const UINT width = decoded && decoded->GetLastStatus() == Gdiplus::Ok ? decoded->GetWidth() : 0;
    const UINT height = decoded && decoded->GetLastStatus() == Gdiplus::Ok ? decoded->GetHeight() : 0;
    if (width > 0 && height > 0 && width <= 16384 && height <= 16384) {
      if (!image.Create(static_cast<int32_t>(width), static_cast<int32_t>(height))) {
        result = kPngMissing;
      } else {
        // The pixels go straight into the image's own memory: one pass.
        Gdiplus::Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
        // With ImageLockModeUserInputBuf the caller describes the buffer: rows follow without
        // gaps, 400 bytes apart for a width of 100.
        Gdiplus::BitmapData data{};
        data.Width = width;
        data.Height = height;
        data.Stride = static_cast<INT>(width * 4);
        data.PixelFormat = PixelFormat32bppARGB;
        data.Scan0 = image.Bits();
        if (decoded->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                              PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
          decoded->UnlockBits(&data);
          // The locked format has plain alpha, so colours are multiplied here: 200 at alpha 128
          // becomes about 100.
          image.Premultiply();
          result = kPngLoaded;
        } else {
          image.Destroy();
        }
      }
    }
  }
  stream->Release();
  return result;
}

bool DrawPictureStretched(HDC dc, Gdiplus::Image& picture, int32_t x, int32_t y, int32_t width,
                          int32_t height, bool antiAlias) {
  Gdiplus::Graphics graphics(dc);
  if (antiAlias) graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  // Samples at pixel centres; the default mode would shift an enlarged picture towards the top
  // left.
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  return graphics.DrawImage(&picture, x, y, width, height) == Gdiplus::Ok;
}

}  // namespace corv::ui
