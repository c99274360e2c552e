// Pictures of the settings application are PNG resources of type "PNG",
// named by number, decoded with GDI+.
#pragma once

#include <windows.h>
#include <objidl.h>
// gdiplus.h needs min and max, which NOMINMAX hides.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <memory>

#include "settings/ui/BitmapImage.h"
#include "settings/ui/GdiplusSession.h"

namespace corv::ui {

enum PngLoadResult : int {
  kPngLoaded = 0,
  kPngMissing = -1,      // no such resource, or no memory to read it
  kPngUndecodable = -2,  // the resource is there but is no picture GDI+ can read
};

// Decodes a PNG resource into a bitmap of its own (the resource's stream is
// released before returning). On failure image is left empty.
int LoadPngResource(UINT resourceId, std::unique_ptr<Gdiplus::Bitmap>& image);

// A PNG resource as a 32-bit image with premultiplied colours; any picture
// the image held before is released first. The resource is decoded once for
// the program (PictureCache.h) and copied into the image.
int LoadPngImage(BitmapImage& image, UINT resourceId);
// Decodes a PNG resource into the image, as LoadPngImage does, every time.
int DecodePngImage(BitmapImage& image, UINT resourceId);

// Draws a picture stretched over (x, y, width, height) of dc with GDI+.
bool DrawPictureStretched(HDC dc, Gdiplus::Image& picture, int32_t x, int32_t y, int32_t width,
                          int32_t height, bool antiAlias);

}  // namespace corv::ui
