// The pen-tap capture of the part-of-tablet dialog: the service records the
// next two pen taps and announces each; the second ends the capture and the
// two points become the area when they lie in order.
#pragma once

#include <cstdint>
#include <optional>

#include "settings/core/Geometry.h"

namespace corv {

enum class CaptureStatusLine { Unchanged, AskFirstCorner, AskSecondCorner, Cleared, WrongOrder };

class WorkAreaCapture {
 public:
  // The capture button: the service is asked to record taps.
  CaptureStatusLine Begin();

  struct PointStep {
    CaptureStatusLine status = CaptureStatusLine::Unchanged;
    bool fetchPoints = false;  // ask the service for both points now
  };
  // One announced tap. Taps that arrive while no capture runs change nothing.
  PointStep OnPointTaken();

  // The two points the service recorded, in its own (right-hand) tablet
  // coordinates. For left-hand use the tablet lies turned by 180 degrees, so
  // the taps are turned into the user's view before the order check. The
  // area when the first lies left of and above the second.
  static std::optional<Rect> AreaFromTaps(Point first, Point second, uint32_t maxX, uint32_t maxY, bool leftHanded);

  // OK, Cancel: true when a capture still runs and the service must end it.
  bool End();

  bool Capturing() const { return capturing_; }
  int Step() const { return step_; }

 private:
  bool capturing_ = false;
  int step_ = 0;
};

}  // namespace corv
