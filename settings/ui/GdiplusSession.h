// GDI+ started for the lifetime of the object. The program starts it once,
// before its first window; everything that draws with GDI+ relies on that.
#pragma once

#include <windows.h>

namespace corv::ui {

class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool Started() const { return token_ != 0; }

 private:
  ULONG_PTR token_ = 0;
};

}  // namespace corv::ui
