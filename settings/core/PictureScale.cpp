#include "settings/core/PictureScale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corv {

namespace {

constexpr int32_t kMaxSide = 16384;

// The source pixels that make one target pixel along one axis, with their
// weights (summing to 1).
struct Taps {
  std::vector<int32_t> first;    // per target pixel: index into index/weight
  std::vector<int32_t> count;
  std::vector<int32_t> index;
  std::vector<float> weight;
};

Taps MakeTaps(int32_t sourceSize, int32_t targetSize) {
  Taps taps;
  taps.first.resize(static_cast<size_t>(targetSize));
  taps.count.resize(static_cast<size_t>(targetSize));
  const double step = static_cast<double>(sourceSize) / targetSize;  // source pixels per target pixel
  const double radius = std::max(1.0, step);
  for (int32_t t = 0; t < targetSize; ++t) {
    const double centre = (t + 0.5) * step - 0.5;
    const int32_t from = static_cast<int32_t>(std::floor(centre - radius)) + 1;
    const int32_t to = static_cast<int32_t>(std::floor(centre + radius));
    taps.first[static_cast<size_t>(t)] = static_cast<int32_t>(taps.index.size());
    double sum = 0;
    const size_t start = taps.weight.size();
    for (int32_t s = from; s <= to; ++s) {
      const double w = 1.0 - std::abs(s - centre) / radius;
      if (w <= 0) continue;
      taps.index.push_back(std::clamp(s, 0, sourceSize - 1));
      taps.weight.push_back(static_cast<float>(w));
      sum += w;
    }
    if (taps.weight.size() == start) {  // cannot happen with radius >= 1; kept safe
      taps.index.push_back(std::clamp(static_cast<int32_t>(std::lround(centre)), 0, sourceSize - 1));
      taps.weight.push_back(1.0f);
      sum = 1.0;
    }
    for (size_t i = start; i < taps.weight.size(); ++i) taps.weight[i] = static_cast<float>(taps.weight[i] / sum);
    taps.count[static_cast<size_t>(t)] = static_cast<int32_t>(taps.weight.size() - start);
  }
  return taps;
}

bool SizeOk(int32_t width, int32_t height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

}  // namespace

bool ScalePicture(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* target,
                  int32_t targetWidth, int32_t targetHeight) {
  if (!source || !target || !SizeOk(sourceWidth, sourceHeight) || !SizeOk(targetWidth, targetHeight)) return false;
  const Taps across = MakeTaps(sourceWidth, targetWidth);
  const Taps down = MakeTaps(sourceHeight, targetHeight);

  // Rows first: each source row stretched to the target width.
  const size_t rowFloats = static_cast<size_t>(targetWidth) * 4;
  std::vector<float> rows(rowFloats * static_cast<size_t>(sourceHeight));
  for (int32_t y = 0; y < sourceHeight; ++y) {
    const uint8_t* in = source + static_cast<size_t>(y) * sourceWidth * 4;
    float* out = rows.data() + static_cast<size_t>(y) * rowFloats;
    for (int32_t x = 0; x < targetWidth; ++x) {
      float sum[4] = {0, 0, 0, 0};
      const int32_t first = across.first[static_cast<size_t>(x)];
      for (int32_t k = 0; k < across.count[static_cast<size_t>(x)]; ++k) {
        const uint8_t* p = in + static_cast<size_t>(across.index[static_cast<size_t>(first + k)]) * 4;
        const float w = across.weight[static_cast<size_t>(first + k)];
        for (int c = 0; c < 4; ++c) sum[c] += w * p[c];
      }
      for (int c = 0; c < 4; ++c) out[static_cast<size_t>(x) * 4 + c] = sum[c];
    }
  }
  // Then columns.
  for (int32_t y = 0; y < targetHeight; ++y) {
    uint8_t* out = target + static_cast<size_t>(y) * targetWidth * 4;
    const int32_t first = down.first[static_cast<size_t>(y)];
    const int32_t count = down.count[static_cast<size_t>(y)];
    for (int32_t x = 0; x < targetWidth; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int32_t k = 0; k < count; ++k) {
        const float* p = rows.data() + static_cast<size_t>(down.index[static_cast<size_t>(first + k)]) * rowFloats +
                         static_cast<size_t>(x) * 4;
        const float w = down.weight[static_cast<size_t>(first + k)];
        for (int c = 0; c < 4; ++c) sum[c] += w * p[c];
      }
      uint8_t pixel[4];
      for (int c = 0; c < 4; ++c) pixel[c] = static_cast<uint8_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
      // Premultiplied: no colour above its alpha, whatever the rounding.
      for (int c = 0; c < 3; ++c) pixel[c] = std::min(pixel[c], pixel[3]);
      std::copy(pixel, pixel + 4, out + static_cast<size_t>(x) * 4);
    }
  }
  return true;
}

}  // namespace corv
