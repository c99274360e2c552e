// Pictures decoded once for the whole program: a PNG resource is decoded the
// first time something draws it, and a background picture is rendered once
// for each size it is shown at. Everything here is plain GDI memory (no GDI+
// object), so it may outlive the GDI+ session. User-interface thread only,
// but for the thread of MakeAhead, which only hands pictures over to it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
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

// A picture to have ready ahead of its first request: the PNG resource
// decoded, and stretched to width x height unless both are 0.
struct PictureAhead {
  UINT resourceId = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Makes the pictures on a thread of its own, in the order given, while the
// user-interface thread does other work. A request for one of them waits
// while it is being made and takes a queued one off the queue to make it at
// once, so nothing comes later than without; the requests give the same
// pictures either way.
void MakeAhead(std::initializer_list<PictureAhead> pictures);
// Ends that thread once the picture it is making is done; the queued ones are
// left. Before GDI+ ends.
void StopMakingAhead();

}  // namespace corv::ui
