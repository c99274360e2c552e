#include "settings/core/PictureScale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corv {

namespace {

constexpr int32_t kMaxSide = 16384;
constexpr int32_t kOne = 1 << 14;  // weight of a whole pixel (fixed point)

// The source pixels that make one target pixel along one axis, with their
// weights in fixed point (summing to kOne).
struct Taps {
  std::vector<int32_t> first;  // per target pixel: index into index/weight
  std::vector<int32_t> count;
  std::vector<int32_t> index;
  std::vector<int32_t> weight;
};

Taps MakeTaps(int32_t sourceSize, int32_t targetSize) {
  Taps taps;
  taps.first.resize(static_cast<size_t>(targetSize));
  taps.count.resize(static_cast<size_t>(targetSize));
  const double step = static_cast<double>(sourceSize) / targetSize;  // source pixels per target pixel
  const double radius = std::max(1.0, step);
  std::vector<double> raw;
  for (int32_t t = 0; t < targetSize; ++t) {
    const double centre = (t + 0.5) * step - 0.5;
    const int32_t from = static_cast<int32_t>(std::floor(centre - radius)) + 1;
    const int32_t to = static_cast<int32_t>(std::floor(centre + radius));
    taps.first[static_cast<size_t>(t)] = static_cast<int32_t>(taps.index.size());
    raw.clear();
    double sum = 0;
    for (int32_t s = from; s <= to; ++s) {
      const double w = 1.0 - std::abs(s - centre) / radius;
      if (w <= 0) continue;
      taps.index.push_back(std::clamp(s, 0, sourceSize - 1));
      raw.push_back(w);
      sum += w;
    }
    // Whole weights that sum to exactly one pixel: the largest takes the
    // rounding rest, so an even colour stays even.
    int32_t given = 0;
    size_t largest = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
      const int32_t w = static_cast<int32_t>(std::lround(raw[i] / sum * kOne));
      taps.weight.push_back(w);
      given += w;
      if (raw[i] > raw[largest]) largest = i;
    }
    taps.weight[taps.weight.size() - raw.size() + largest] += kOne - given;
    taps.count[static_cast<size_t>(t)] = static_cast<int32_t>(raw.size());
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

  // Rows first: a source row stretched to the target width, kept with 8 bits
  // below the colour step (at most 255 << 8, so 16 bits hold it). Only the
  // rows that the target row being made needs are kept: the rows a target
  // row takes move down the picture with it, so a ring as long as the widest
  // reach of one target row holds them all, and a picture costs no more
  // memory than a few of its rows.
  const size_t rowValues = static_cast<size_t>(targetWidth) * 4;
  size_t ringRows = 1;
  for (int32_t y = 0; y < targetHeight; ++y) {
    const int32_t first = down.first[static_cast<size_t>(y)];
    const int32_t count = down.count[static_cast<size_t>(y)];
    const auto [lowest, highest] = std::minmax_element(down.index.begin() + first, down.index.begin() + first + count);
    ringRows = std::max(ringRows, static_cast<size_t>(*highest - *lowest + 1));
  }
  std::vector<uint16_t> ring(rowValues * ringRows);
  std::vector<int32_t> ringSource(ringRows, -1);  // the source row each ring row holds
  const auto stretchedRow = [&](int32_t y) -> const uint16_t* {
    const size_t slot = static_cast<size_t>(y) % ringRows;
    uint16_t* out = ring.data() + slot * rowValues;
    if (ringSource[slot] == y) return out;
    ringSource[slot] = y;
    const uint8_t* in = source + static_cast<size_t>(y) * sourceWidth * 4;
    for (int32_t x = 0; x < targetWidth; ++x) {
      int32_t b = 0, g = 0, r = 0, a = 0;
      const int32_t first = across.first[static_cast<size_t>(x)];
      const int32_t count = across.count[static_cast<size_t>(x)];
      for (int32_t k = first; k < first + count; ++k) {
        const uint8_t* p = in + static_cast<size_t>(across.index[static_cast<size_t>(k)]) * 4;
        const int32_t w = across.weight[static_cast<size_t>(k)];
        b += w * p[0];
        g += w * p[1];
        r += w * p[2];
        a += w * p[3];
      }
      constexpr int32_t kShift = 14 - 8;
      constexpr int32_t kRound = 1 << (kShift - 1);
      uint16_t* o = out + static_cast<size_t>(x) * 4;
      o[0] = static_cast<uint16_t>((b + kRound) >> kShift);
      o[1] = static_cast<uint16_t>((g + kRound) >> kShift);
      o[2] = static_cast<uint16_t>((r + kRound) >> kShift);
      o[3] = static_cast<uint16_t>((a + kRound) >> kShift);
    }
    return out;
  };
  // Then columns: each target row a weighted sum of whole stretched rows
  // (at most (255 << 8) x kOne, inside 31 bits).
  std::vector<int32_t> sum(rowValues);
  for (int32_t y = 0; y < targetHeight; ++y) {
    std::fill(sum.begin(), sum.end(), 0);
    const int32_t first = down.first[static_cast<size_t>(y)];
    const int32_t count = down.count[static_cast<size_t>(y)];
    for (int32_t k = first; k < first + count; ++k) {
      const uint16_t* row = stretchedRow(down.index[static_cast<size_t>(k)]);
      const int32_t w = down.weight[static_cast<size_t>(k)];
      int32_t* total = sum.data();
      for (size_t i = 0; i < rowValues; ++i) total[i] += w * row[i];
    }
    uint8_t* out = target + static_cast<size_t>(y) * targetWidth * 4;
    constexpr int32_t kShift = 14 + 8;
    constexpr int32_t kRound = 1 << (kShift - 1);
    for (size_t i = 0; i < rowValues; i += 4) {
      const int32_t alpha = std::min((sum[i + 3] + kRound) >> kShift, 255);
      out[i + 3] = static_cast<uint8_t>(alpha);
      // Premultiplied: no colour above its alpha, whatever the rounding.
      for (int c = 0; c < 3; ++c) out[i + c] = static_cast<uint8_t>(std::min((sum[i + c] + kRound) >> kShift, alpha));
    }
  }
  return true;
}

}  // namespace corv
