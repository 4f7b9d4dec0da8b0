// Signed distance fields for the font atlas, made from a glyph's anti-aliased coverage with two
// exact Euclidean distance transforms (Felzenszwalb and Huttenlocher). Much faster than measuring
// distances to the outline's curves, so the atlas is ready within a few milliseconds of start.
#pragma once

#include <vector>

namespace kg::render {

// `coverage` is w × h, 0 to 255. The result has the same size: `onEdge` on the outline, rising by
// `perPixel` per pixel inside and falling by it outside, clamped to 0..255.
std::vector<unsigned char> DistanceField(const std::vector<unsigned char>& coverage, int w, int h, float onEdge,
                                         float perPixel);

}  // namespace kg::render
