// Quaternion and vector operations that are too long to read well inline.
#include "platform/engine/Math.h"

namespace kg {

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  if (t <= 0) return a;
  t = Mathf::Clamp01(t);
  float la = a.Magnitude(), lb = b.Magnitude();
  // A vector this short has no usable direction to turn, so the blend is a straight line.
  if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
  Vector3 na = a / la, nb = b / lb;
  float dot = std::clamp(Dot(na, nb), -1.f, 1.f);
  Vector3 dir;
  // Below about 1.8 degrees apart the perpendicular part is too small to normalize well, and a
  // straight blend is as good.
  if (dot > 0.9995f) {
    dir = LerpUnclamped(na, nb, t).Normalized();
  } else {
    float theta = std::acos(dot) * t;
    Vector3 rel = (nb - na * dot).Normalized();
    // Opposite vectors leave no perpendicular part, so any perpendicular serves. The axis crossed
    // with na is one it is not close to: (1, 0, 0) takes Up and gives (0, 0, 1).
    if (rel.SqrMagnitude() < 1e-12f) rel = Cross(na, std::abs(na.x) < 0.9f ? Right() : Up()).Normalized();
    dir = na * std::cos(theta) + rel * std::sin(theta);
  }
  return dir * Mathf::LerpUnclamped(la, lb, t);
}

Vector3 Vector3::RotateTowards(Vector3 a, Vector3 b, float maxRadians, float maxMagnitude) {
  if (maxRadians <= 0 && maxMagnitude <= 0) return a;
  float la = a.Magnitude(), lb = b.Magnitude();
  // Length changes separately from direction: from 2 toward 5 with a limit of 1 gives 3.
  float newLength = la + std::clamp(lb - la, -maxMagnitude, maxMagnitude);
  if (la < 1e-6f || lb < 1e-6f) return MoveTowards(a, b, maxMagnitude);
  Vector3 na = a / la, nb = b / lb;
  float dot = std::clamp(Dot(na, nb), -1.f, 1.f);
  float angle = std::acos(dot);
  // The rest of the turn fits in this step, so the direction lands on b's instead of overshooting,
  // though the length may still lag.
  if (angle <= maxRadians || angle < 1e-6f) return nb * newLength;
  Vector3 rel = (nb - na * dot).Normalized();
  if (rel.SqrMagnitude() < 1e-12f) rel = Cross(na, std::abs(na.y) < 0.9f ? Up() : Right()).Normalized();
  Vector3 dir = na * std::cos(maxRadians) + rel * std::sin(maxRadians);
  return dir * newLength;
}

Quaternion Quaternion::Euler(Vector3 d) {
  auto axis = [](float deg, Vector3 ax) { return AngleAxis(deg, ax); };
  return axis(d.y, Vector3::Up()) * axis(d.x, Vector3::Right()) * axis(d.z, Vector3::Forward());
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  // A quaternion holds half the angle: 90 degrees gives a sine and cosine of 45, both about 0.707.
  float h = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.f) return Identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  // With forward along up there is no sideways axis and the roll is open, so the shortest turn
  // from Forward is taken.
  if (r.SqrMagnitude() == 0.f) return FromToRotation(Vector3::Forward(), f);
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix with columns r, u, f, turned into a quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch takes the root for a component that is not small, since s is four times it and
  // divides the others. No turn has trace 3, so s = 4 and w = 1; a half turn about y has trace -1
  // and goes through the m11 branch, giving y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  float dot = Vector3::Dot(a, b);
  if (dot > 0.999999f) return Identity();
  // For opposite directions the cross product below vanishes, so this makes a half turn about an
  // axis perpendicular to a. Up replaces Right when a lies along Right.
  if (dot < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin and w is 1 + cos of the full angle, which normalizing turns
  // into the half angle's sine and cosine: 90 degrees gives 1 and 1, then 0.707 each. A zero input
  // ends as the identity.
  return Quaternion{c.x, c.y, c.z, 1.f + dot}.Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& to, float t) {
  if (t <= 0) return a;
  t = Mathf::Clamp01(t);
  // q and -q are the same rotation; flipping the sign makes the blend take the shorter way.
  const Quaternion b = Dot(a, to) < 0 ? Quaternion{-to.x, -to.y, -to.z, -to.w} : to;
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& to, float t) {
  if (t <= 0) return a;
  t = Mathf::Clamp01(t);
  Quaternion b = to;
  float dot = Dot(a, b);
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  // Dividing by the sine of a tiny angle would magnify rounding errors, so close rotations blend
  // linearly.
  if (dot > 0.9995f) return Lerp(a, b, t);
  float theta = std::acos(dot);
  float sa = std::sin((1 - t) * theta) / std::sin(theta), sb = std::sin(t * theta) / std::sin(theta);
  return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}.Normalized();
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): the matrix entries of the Z-X-Y rotation give x first, then y and z.
  Quaternion q = Normalized();
  float sinX = 2.f * (q.w * q.x - q.y * q.z);
  // Rounding can push the value just past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.f, 1.f);
  float ex, ey, ez;
  if (std::abs(sinX) > 0.9999f) {
    ex = std::copysign(90.f, sinX);
    ey = std::atan2(2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z)) * Mathf::Rad2Deg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * Mathf::Rad2Deg;
    ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
    ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
  }
  // Negative angles are shifted up a full turn, so -30 reads as 330.
  auto wrap = [](float a) { return a < 0 ? a + 360.f : a; };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace kg
