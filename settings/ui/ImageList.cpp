/*
 * Creates and destroys the owned image list; Create destroys the old one first, so handles taken
 * earlier become invalid.
 */
#include "settings/ui/ImageList.h"

namespace corv::ui {

bool ImageList::Create(int width, int height, UINT flags, int initial, int grow) {
  Destroy();
  list_ = ImageList_Create(width, height, flags, initial, grow);
  return list_ != nullptr;
}

void ImageList::Destroy() {
  if (list_) ImageList_Destroy(list_);
  list_ = nullptr;
}

}  // namespace corv::ui
