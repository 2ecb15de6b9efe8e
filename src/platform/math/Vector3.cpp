/*
 * The longer Vector3 operations: blending, stepping, angles, projection and length limiting. Those
 * that divide by a length first deal with the degenerate case.
 */
#include "platform/math/Vector3.h"

#include "platform/math/Mathf.h"

namespace engine {

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 delta = target - current;
  float distance = delta.magnitude();
  // Returning target itself prevents overshoot and lands on it exactly.
  if (distance <= maxDelta || distance < 1e-6f) return target;
  return current + delta / distance * maxDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the ratio just past 1, where acos returns NaN.
  float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& normal) {
  float sqr = normal.sqrMagnitude();
  if (sqr < 1e-12f) return v;
  // Dividing by the squared length lets normal have any length: (1, 2, 0) against (0, 2, 0) gives
  // (1, 0, 0).
  return v - normal * (Dot(v, normal) / sqr);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  float sqr = v.sqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

}  // namespace engine
