// An image list (HIMAGELIST) that this object destroys. A list view given
// one shares it (LVS_SHAREIMAGELISTS), so the owner stays this object.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace corv::ui {

class ImageList {
 public:
  ImageList() = default;
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;
  ~ImageList() { Destroy(); }

  // Replaces any list held before; false when the system refuses it.
  bool Create(int width, int height, UINT flags, int initial, int grow);
  void Destroy();
  // The image's index, or -1. The list keeps its own copy of the icon.
  int AddIcon(HICON icon) { return list_ ? ImageList_AddIcon(list_, icon) : -1; }
  int Count() const { return list_ ? ImageList_GetImageCount(list_) : 0; }
  HIMAGELIST Handle() const { return list_; }

 private:
  HIMAGELIST list_ = nullptr;
};

}  // namespace corv::ui
