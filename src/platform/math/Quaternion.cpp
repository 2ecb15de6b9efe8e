#include "platform/math/Quaternion.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) *
         AngleAxis(z, Vector3::forward());
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

namespace {

Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  // Rotation matrix with columns right, up, forward.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-10f) {
    // Looking straight along the up vector: any right vector perpendicular to it will do.
    r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
    if (r.sqrMagnitude() < 1e-10f) r = Vector3::right();
  }
  r = r.normalized();
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized();
  Vector3 b = to.normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return identity();
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& from_b, float t) {
  t = Mathf::Clamp01(t);
  Quaternion b = from_b;
  float cosine = Dot(a, b);
  if (cosine < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  if (cosine > 0.9995f) return Lerp(a, b, t);
  float theta = std::acos(cosine);
  float sinTheta = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / sinTheta;
  float wb = std::sin(t * theta) / sinTheta;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb}
      .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& from_b, float t) {
  t = Mathf::Clamp01(t);
  Quaternion b = from_b;
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
      .normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::fabs(Dot(a.normalized(), b.normalized()));
  if (d > 0.999999f) return 0.0f;
  return std::acos(std::fmin(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of yaw * pitch * roll: read the rotation matrix.
  Quaternion q = normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  float m12 = 2.0f * (yz - wx);  // row 1, column 2
  float sinPitch = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  if (std::fabs(sinPitch) < 0.99999f) {
    yaw = std::atan2(2.0f * (xz + wy), 1.0f - 2.0f * (xx + yy));
    roll = std::atan2(2.0f * (xy + wz), 1.0f - 2.0f * (xx + zz));
  } else {
    // Gimbal lock: fold the roll into the yaw.
    yaw = std::atan2(-2.0f * (xz - wy), 1.0f - 2.0f * (yy + zz));
    roll = 0.0f;
  }
  auto wrap = [](float radians) { return Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f); };
  Vector3 e{wrap(pitch), wrap(yaw), wrap(roll)};
  for (int i = 0; i < 3; ++i)
    if (e[i] >= 359.9999f) e[i] = 0.0f;
  return e;
}

}  // namespace engine
