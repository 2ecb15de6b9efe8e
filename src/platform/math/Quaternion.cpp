#include "platform/math/Quaternion.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/GlmConvert.h"
#include "platform/math/Mathf.h"

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  return ToEngine(glm::angleAxis(degrees * Mathf::Deg2Rad, ToGlm(n)));
}

namespace {

// AngleAxis about an axis of unit length, which needs no normalising: the same sums, so the
// same bits (animation poses turn every bone through here every frame).
Quaternion AboutUnitAxis(float degrees, const Vector3& axis) {
  const float angle = degrees * Mathf::Deg2Rad;
  const float s = std::sin(angle * 0.5f);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  // Yaw * pitch * roll; glm's own Euler constructor composes in another order.
  return AboutUnitAxis(y, Vector3::up()) * AboutUnitAxis(x, Vector3::right()) *
         AboutUnitAxis(z, Vector3::forward());
}

Quaternion Quaternion::normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-10f) {
    // Looking straight along the up vector: any right vector perpendicular to it will do.
    r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
    if (r.sqrMagnitude() < 1e-10f) r = Vector3::right();
  }
  // glm keeps a nearly parallel up from being normalised, so hand it the true up of the view.
  const Vector3 u = Vector3::Cross(f, r.normalized());
  const Quaternion q = ToEngine(glm::quatLookAtLH(ToGlm(f), ToGlm(u))).normalized();
  // glm makes the largest part positive; ours have always had w positive wherever w > 0.5.
  return q.w < 0.0f && q.w * q.w > 0.25f ? Quaternion{-q.x, -q.y, -q.z, -q.w} : q;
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

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return ToEngine(glm::slerp(ToGlm(a), ToGlm(b), Mathf::Clamp01(t))).normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& from_b, float t) {
  // glm's quaternion lerp does not take the short way round: turn b to a's side first.
  const glm::quat b = Dot(a, from_b) < 0.0f ? -ToGlm(from_b) : ToGlm(from_b);
  return ToEngine(glm::lerp(ToGlm(a), b, Mathf::Clamp01(t))).normalized();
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
  // Inverse of yaw * pitch * roll: read the rotation matrix. Written out rather than glm's
  // extraction, which does not fold the roll into the yaw when the pitch is straight up or down.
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
