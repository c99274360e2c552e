#include "settings/ui/skin/PictureCache.h"

#include <map>
#include <tuple>

#include "settings/core/PictureScale.h"
#include "settings/ui/skin/PngResource.h"

namespace corv::ui {

namespace {

struct Cache {
  std::map<UINT, std::shared_ptr<const BitmapImage>> pictures;  // null: known to be missing
  std::map<std::tuple<UINT, int32_t, int32_t>, std::shared_ptr<const BitmapImage>> rendered;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const BitmapImage> CachedPicture(UINT resourceId) {
  Cache& cache = TheCache();
  if (auto it = cache.pictures.find(resourceId); it != cache.pictures.end()) return it->second;
  auto image = std::make_shared<BitmapImage>();
  std::shared_ptr<const BitmapImage> result;
  if (DecodePngImage(*image, resourceId) == kPngLoaded) result = std::move(image);
  cache.pictures.emplace(resourceId, result);
  return result;
}

std::shared_ptr<const BitmapImage> RenderedPicture(UINT resourceId, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  Cache& cache = TheCache();
  const auto key = std::make_tuple(resourceId, width, height);
  if (auto it = cache.rendered.find(key); it != cache.rendered.end()) return it->second;
  const std::shared_ptr<const BitmapImage> picture = CachedPicture(resourceId);
  if (!picture) return nullptr;
  auto canvas = std::make_shared<BitmapImage>();
  if (!canvas->Create(width, height)) return nullptr;
  GdiFlush();
  if (!ScalePicture(picture->Bits(), picture->Width(), picture->Height(), canvas->Bits(), width, height)) {
    return nullptr;
  }
  canvas->MarkPremultiplied();
  cache.rendered.emplace(key, canvas);
  return canvas;
}

size_t DecodedPictureCount() {
  size_t count = 0;
  for (const auto& entry : TheCache().pictures) count += entry.second != nullptr;
  return count;
}

}  // namespace corv::ui
