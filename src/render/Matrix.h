// Column-major 4x4 matrices for the renderer: object placement, the camera's view and projection.
// The view keeps the engine's left-handed axes (x right, y up, z forward) and the projection maps
// them straight to GL clip space, so a point lands on the pixel Camera::WorldToScreenPoint gives.
#pragma once

#include "platform/engine/Math.h"

namespace kg::render {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column major

  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }

  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += a.At(row, k) * b.At(k, c);
        r.At(row, c) = s;
      }
    return r;
  }

  // Translation * rotation * scale.
  static Mat4 Place(Vector3 position, Quaternion rotation, Vector3 scale) {
    Mat4 r;
    Vector3 axes[3] = {rotation * Vector3{scale.x, 0, 0}, rotation * Vector3{0, scale.y, 0},
                       rotation * Vector3{0, 0, scale.z}};
    for (int c = 0; c < 3; ++c) {
      r.At(0, c) = axes[c].x;
      r.At(1, c) = axes[c].y;
      r.At(2, c) = axes[c].z;
    }
    r.At(0, 3) = position.x;
    r.At(1, 3) = position.y;
    r.At(2, 3) = position.z;
    return r;
  }

  // World to camera coordinates for a camera at `position` turned by `rotation`.
  static Mat4 View(Vector3 position, Quaternion rotation) {
    Mat4 inverseRotation = Place({}, Quaternion::Inverse(rotation), Vector3::One());
    return inverseRotation * Place(-position, Quaternion::Identity(), Vector3::One());
  }

  // Camera coordinates (z forward) to clip space; `fovY` in degrees.
  static Mat4 Perspective(float fovY, float aspect, float nearClip, float farClip) {
    Mat4 r;
    float f = 1.f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    r.At(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    r.At(2, 3) = -2.f * farClip * nearClip / (farClip - nearClip);
    r.At(3, 2) = 1.f;
    r.At(3, 3) = 0.f;
    return r;
  }

  // Pixels with the origin top left to clip space.
  static Mat4 PixelOrtho(float width, float height) {
    Mat4 r;
    r.At(0, 0) = 2.f / width;
    r.At(1, 1) = -2.f / height;
    r.At(0, 3) = -1.f;
    r.At(1, 3) = 1.f;
    return r;
  }

  Vector3 TransformPoint(Vector3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
  }
};

}  // namespace kg::render
