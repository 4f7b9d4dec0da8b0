/*
 * Turns coverage into distance bytes by measuring each pixel's squared distance to the shape and
 * to its outside, then subtracting the roots. Transform2D runs Transform1D down the columns and
 * then along the rows of the same grid, so the second pass builds on the first. The scratch arrays
 * are shared between passes and sized for the longer side.
 */
#include "render/DistanceField.h"

#include <algorithm>
#include <cmath>

namespace kg::render {

namespace {

// Large but finite: two far samples subtract to 0, where infinities would give NaN.
constexpr float kFar = 1e20f;

// Squared distances along one row or column, in place.
void Transform1D(std::vector<float>& grid, int offset, int stride, int length, std::vector<float>& f,
                 std::vector<int>& v, std::vector<float>& z) {
  v[0] = 0;
  z[0] = -kFar;
  z[1] = kFar;
  f[0] = grid[static_cast<size_t>(offset)];
  for (int q = 1, k = 0; q < length; ++q) {
    f[static_cast<size_t>(q)] = grid[static_cast<size_t>(offset + q * stride)];
    float s = 0;
    // Each sample is a parabola. The new one removes earlier ones that it undercuts from the start
    // of their range; v keeps the survivors and z the borders between them.
    do {
      int r = v[static_cast<size_t>(k)];
      s = (f[static_cast<size_t>(q)] - f[static_cast<size_t>(r)] + static_cast<float>(q * q - r * r)) /
          static_cast<float>(2 * (q - r));
    } while (s <= z[static_cast<size_t>(k)] && --k > -1);
    ++k;
    v[static_cast<size_t>(k)] = q;
    z[static_cast<size_t>(k)] = s;
    z[static_cast<size_t>(k + 1)] = kFar;
  }
  // Reads from f, since grid is being overwritten. The borders rise with k, so k never has to step
  // back.
  for (int q = 0, k = 0; q < length; ++q) {
    while (z[static_cast<size_t>(k + 1)] < static_cast<float>(q)) ++k;
    int r = v[static_cast<size_t>(k)];
    grid[static_cast<size_t>(offset + q * stride)] = f[static_cast<size_t>(r)] + static_cast<float>((q - r) * (q - r));
  }
}

void Transform2D(std::vector<float>& grid, int w, int h) {
  int n = std::max(w, h);
  std::vector<float> f(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1);
  std::vector<int> v(static_cast<size_t>(n));
  for (int x = 0; x < w; ++x) Transform1D(grid, x, w, h, f, v, z);
  for (int y = 0; y < h; ++y) Transform1D(grid, y * w, 1, w, f, v, z);
}

}  // namespace

std::vector<unsigned char> DistanceField(const std::vector<unsigned char>& coverage, int w, int h, float onEdge,
                                         float perPixel) {
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<float> outer(count), inner(count);
  for (size_t i = 0; i < count; ++i) {
    float a = static_cast<float>(coverage[i]) / 255.f;
    if (a >= 1.f) {
      outer[i] = 0, inner[i] = kFar;
    } else if (a <= 0.f) {
      outer[i] = kFar, inner[i] = 0;
    } else {  // an edge pixel: the outline passes through it at about its coverage
      // Coverage 64 gives a of about 0.25 and d of about 0.25: outer becomes 0.0625 and inner 0, a
      // quarter pixel outside.
      float d = 0.5f - a;
      outer[i] = d > 0 ? d * d : 0;
      inner[i] = d < 0 ? d * d : 0;
    }
  }
  Transform2D(outer, w, h);
  Transform2D(inner, w, h);
  std::vector<unsigned char> out(count);
  for (size_t i = 0; i < count; ++i) {
    float distance = std::sqrt(outer[i]) - std::sqrt(inner[i]);  // positive outside
    out[i] = static_cast<unsigned char>(std::clamp(onEdge - perPixel * distance, 0.f, 255.f));
  }
  return out;
}

}  // namespace kg::render
