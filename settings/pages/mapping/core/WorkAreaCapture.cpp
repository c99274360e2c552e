/*
 * Steps through a two-corner capture and turns the two taps into an area. Begin arms it, the
 * second point asks the caller to fetch the points and disarms it, and End reports whether a
 * capture was still running.
 */
#include "settings/pages/mapping/core/WorkAreaCapture.h"

namespace corv {

CaptureStatusLine WorkAreaCapture::Begin() {
  capturing_ = true;
  step_ = 0;
  return CaptureStatusLine::AskFirstCorner;
}

WorkAreaCapture::PointStep WorkAreaCapture::OnPointTaken() {
  PointStep result;
  if (!capturing_) return result;
  if (step_ == 0) {
    result.status = CaptureStatusLine::AskSecondCorner;
  } else if (step_ == 1) {
    result.status = CaptureStatusLine::Cleared;
    result.fetchPoints = true;
    capturing_ = false;
  }
  ++step_;
  return result;
}

std::optional<Rect> WorkAreaCapture::AreaFromTaps(Point first, Point second, uint32_t maxX, uint32_t maxY,
                                                  bool leftHanded) {
  // Both axes are mirrored before the order check: with maxX 1000, taps at 900 and then 200 become
  // 100 and 800.
  if (leftHanded) {
    first = {static_cast<int32_t>(int64_t{maxX} - first.x), static_cast<int32_t>(int64_t{maxY} - first.y)};
    second = {static_cast<int32_t>(int64_t{maxX} - second.x), static_cast<int32_t>(int64_t{maxY} - second.y)};
  }
  // Corners in the wrong order are refused, not swapped, and equal coordinates fail too.
  if (!(first.x < second.x && first.y < second.y)) return std::nullopt;
  return Rect{first.x, first.y, second.x, second.y};
}

bool WorkAreaCapture::End() {
  const bool wasCapturing = capturing_;
  capturing_ = false;
  return wasCapturing;
}

}  // namespace corv
