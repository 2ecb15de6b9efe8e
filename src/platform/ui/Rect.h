/*
 * A small value type that stores the minimum corner and the size and works out the other corner,
 * centre and inner points on demand. Nothing forces the size to be positive, so code that divides
 * by it or orders the corners must check.
 */
#pragma once

#include "platform/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle: (x, y) is its minimum corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  // Does not sort its corners: x from 10 to 4 gives a width of -6.
  static constexpr Rect MinMax(Vector2 min, Vector2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // The point at normalised coordinates `t` ((0, 0) is the minimum corner, (1, 1) the maximum).
  constexpr Vector2 PointAt(Vector2 t) const { return {x + width * t.x, y + height * t.y}; }
  // All four edges count as inside.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
