/*
 * A plain four-float colour value with channel-by-channel arithmetic, blending and a few named
 * constants. Alpha goes through the operators like the other channels, and their results are not
 * clamped, so sums and scaled colours can leave the nominal range.
 */
#pragma once

#include "platform/math/Mathf.h"

namespace engine {

// RGBA in [0, 1].
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  // Channels may go negative here; Lerp depends on that when a channel falls from x to y.
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr bool operator==(const Color&) const = default;

  static Color Lerp(const Color& x, const Color& y, float t) {
    // Keeps the blend between x and y: t = 1.5 acts as 1.
    t = Mathf::Clamp01(t);
    return x + (y - x) * t;
  }
  // "#RRGGBB" or "#RRGGBBAA"; returns false on anything else.
  static bool FromHex(const char* text, Color& out);

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.9215686f, 0.0156863f, 1}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
};

}  // namespace engine
