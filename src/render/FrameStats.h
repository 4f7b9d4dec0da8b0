// What one rendered frame cost the GPU front: draw calls, triangles, instances.
#pragma once

namespace kg::render {

struct FrameStats {
  int drawCalls = 0;
  long long triangles = 0;
  int instances = 0;
  void Count(long long trianglesPerInstance, int instanceCount) {
    ++drawCalls;
    triangles += trianglesPerInstance * instanceCount;
    instances += instanceCount;
  }
};

}  // namespace kg::render
