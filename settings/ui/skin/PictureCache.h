// Pictures decoded once for the whole program: a PNG resource is decoded the
// first time something draws it, and a background picture is rendered once
// for each size it is shown at. Everything here is plain GDI memory (no GDI+
// object), so it may outlive the GDI+ session. User-interface thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "settings/ui/BitmapImage.h"

namespace corv::ui {

// The premultiplied picture of a PNG resource; null when the resource is
// missing or no picture.
std::shared_ptr<const BitmapImage> CachedPicture(UINT resourceId);

// The picture stretched to width x height (premultiplied), rendered at the
// first request for that size; null without the picture.
std::shared_ptr<const BitmapImage> RenderedPicture(UINT resourceId, int32_t width, int32_t height);

// How many PNG resources were decoded so far (each counts once).
size_t DecodedPictureCount();

}  // namespace corv::ui
