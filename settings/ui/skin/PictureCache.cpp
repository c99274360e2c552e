#include "settings/ui/skin/PictureCache.h"

#include <objbase.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>

#include "settings/core/PictureScale.h"
#include "settings/ui/skin/PngResource.h"

namespace corv::ui {

namespace {

using PictureKey = std::tuple<UINT, int32_t, int32_t>;  // resource, width, height (0, 0: as decoded)

// The picture stretched to width x height; null without the picture.
std::shared_ptr<const BitmapImage> Stretched(const std::shared_ptr<const BitmapImage>& picture, int32_t width,
                                             int32_t height) {
  if (!picture) return nullptr;
  auto canvas = std::make_shared<BitmapImage>();
  if (!canvas->Create(width, height)) return nullptr;
  GdiFlush();
  if (!ScalePicture(picture->Bits(), picture->Width(), picture->Height(), canvas->Bits(), width, height)) {
    return nullptr;
  }
  canvas->MarkPremultiplied();
  return canvas;
}

std::shared_ptr<const BitmapImage> Decoded(UINT resourceId) {
  auto image = std::make_shared<BitmapImage>();
  if (DecodePngImage(*image, resourceId) != kPngLoaded) return nullptr;
  return image;
}

// The thread of MakeAhead. Its results are only handed out: the cache below
// stays the user-interface thread's own.
class AheadMaker {
 public:
  ~AheadMaker() {
    Stop();
    // Past the program's end the thread may be gone without a word.
    if (thread_.joinable()) thread_.detach();
  }

  void Queue(std::initializer_list<PictureAhead> pictures) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopped_) return;
    for (const PictureAhead& p : pictures) {
      const PictureKey key{p.resourceId, p.width, p.height};
      const bool known = made_.count(key) || (busy_ && *busy_ == key) ||
                         std::find(queue_.begin(), queue_.end(), key) != queue_.end();
      if (!known) queue_.push_back(key);
    }
    if (!thread_.joinable()) thread_ = std::thread(&AheadMaker::Run, this);
    changed_.notify_all();
  }

  // The picture when this thread made it or is making it (waiting for it
  // then); nothing when it was not asked for or still queued (it is taken
  // off the queue), and the caller makes it itself.
  std::optional<std::shared_ptr<const BitmapImage>> Take(const PictureKey& key) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (auto queued = std::find(queue_.begin(), queue_.end(), key); queued != queue_.end()) {
      queue_.erase(queued);
      return std::nullopt;
    }
    changed_.wait(lock, [&] { return !busy_ || *busy_ != key; });
    if (auto made = made_.find(key); made != made_.end()) return made->second;
    return std::nullopt;
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
      queue_.clear();
      changed_.notify_all();
    }
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  }

 private:
  void Run() {
    // GDI+ may decode through COM objects.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stopped_ || !queue_.empty(); });
      if (stopped_) break;
      const PictureKey key = queue_.front();
      queue_.pop_front();
      busy_ = key;
      const auto [resourceId, width, height] = key;
      std::shared_ptr<const BitmapImage> decoded;
      const PictureKey asDecoded{resourceId, 0, 0};
      if (auto made = made_.find(asDecoded); made != made_.end()) decoded = made->second;
      lock.unlock();
      if (!decoded) decoded = Decoded(resourceId);
      std::shared_ptr<const BitmapImage> picture = width > 0 && height > 0 ? Stretched(decoded, width, height) : decoded;
      lock.lock();
      made_[asDecoded] = decoded;
      made_[key] = std::move(picture);
      busy_.reset();
      changed_.notify_all();
    }
    lock.unlock();
    if (com) CoUninitialize();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<PictureKey> queue_;
  std::optional<PictureKey> busy_;
  std::map<PictureKey, std::shared_ptr<const BitmapImage>> made_;
  bool stopped_ = false;
  std::thread thread_;
};

AheadMaker& TheAheadMaker() {
  static AheadMaker maker;
  return maker;
}

// A picture the thread made, when it did; a failed one is made again here.
std::shared_ptr<const BitmapImage> MadeAhead(const PictureKey& key) {
  std::optional<std::shared_ptr<const BitmapImage>> made = TheAheadMaker().Take(key);
  return made ? *made : nullptr;
}

struct Cache {
  std::map<UINT, std::shared_ptr<const BitmapImage>> pictures;  // null: known to be missing
  std::map<PictureKey, std::shared_ptr<const BitmapImage>> rendered;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const BitmapImage> CachedPicture(UINT resourceId) {
  Cache& cache = TheCache();
  if (auto it = cache.pictures.find(resourceId); it != cache.pictures.end()) return it->second;
  std::shared_ptr<const BitmapImage> result = MadeAhead({resourceId, 0, 0});
  if (!result) result = Decoded(resourceId);
  cache.pictures.emplace(resourceId, result);
  return result;
}

std::shared_ptr<const BitmapImage> RenderedPicture(UINT resourceId, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  Cache& cache = TheCache();
  const PictureKey key{resourceId, width, height};
  if (auto it = cache.rendered.find(key); it != cache.rendered.end()) return it->second;
  std::shared_ptr<const BitmapImage> canvas = MadeAhead(key);
  if (!canvas) canvas = Stretched(CachedPicture(resourceId), width, height);
  if (!canvas) return nullptr;
  cache.rendered.emplace(key, canvas);
  return canvas;
}

size_t DecodedPictureCount() {
  size_t count = 0;
  for (const auto& entry : TheCache().pictures) count += entry.second != nullptr;
  return count;
}

void MakeAhead(std::initializer_list<PictureAhead> pictures) { TheAheadMaker().Queue(pictures); }

void StopMakingAhead() { TheAheadMaker().Stop(); }

}  // namespace corv::ui
