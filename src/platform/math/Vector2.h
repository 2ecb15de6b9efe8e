/*
 * A pair of floats with the usual vector arithmetic, length and distance. The operators return new
 * values, and the compound assignments are written in terms of them, so both forms give the same
 * result.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Nothing checks for s = 0, which yields infinities or NaN.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  Vector2& operator*=(float s) { return *this = *this * s; }
  // Exact comparison with no tolerance, so values that differ by rounding are unequal.
  constexpr bool operator==(const Vector2&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Length 1 in the same direction; a vector too short to have one gives zero.
  Vector2 normalized() const {
    const float m = magnitude();
    // The cutoff avoids dividing by a near-zero length; (3, 4) gives (0.6, 0.8).
    return m > 1e-5f ? *this / m : Vector2{};
  }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
};

// A free function, because a float on the left cannot have member operators.
inline constexpr Vector2 operator*(float s, Vector2 v) {
  return v * s;
}

}  // namespace engine
