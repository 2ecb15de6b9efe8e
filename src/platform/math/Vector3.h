/*
 * Three floats with vector arithmetic, products, lengths and named axis directions. The small
 * operations are inline, many of them constexpr, and the longer ones are only declared here.
 * Nothing marks a value as a point or a direction, so the caller has to know which it holds, for
 * instance when choosing between Matrix4x4's MultiplyPoint and MultiplyVector.
 */
#pragma once

#include <cmath>

namespace engine {

// A point or direction in the left-handed world: +X right, +Y up, +Z forward.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
  Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  Vector3& operator/=(float s) { return *this = *this / s; }
  // Compares components exactly, without a tolerance.
  constexpr bool operator==(const Vector3&) const = default;
  // 0 is x and 1 is y; any other index falls through to z, with no range check.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  // Skips the square root, which is enough for comparing lengths, as ClampMagnitude does against
  // maxLength squared.
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const {
    float m = magnitude();
    // Vectors of length 1e-5 or less become exactly zero, so callers can test for that:
    // Quaternion's AngleAxis and LookRotation return identity in that case.
    return m > 1e-5f ? *this / m : Vector3{};
  }

  static constexpr float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
  // Order matters, as swapping a and b flips the sign. In these axes Cross(up, forward) is right
  // and Cross(right, up) is forward; LookRotation takes its right vector from the first form.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
  // t outside [0, 1] extrapolates along the line: t = 2 lands as far beyond b as b is from a. Lerp
  // clamps t and then calls this.
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
  }
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
  // Unsigned angle in degrees.
  static float Angle(const Vector3& from, const Vector3& to);
  // Removes the part of v along normal; a normal of nearly zero length returns v unchanged.
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
  // Shortens v to maxLength and keeps its direction; shorter vectors come back as they are.
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength);

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
};

inline constexpr Vector3 operator*(float s, const Vector3& v) {
  return v * s;
}

}  // namespace engine
