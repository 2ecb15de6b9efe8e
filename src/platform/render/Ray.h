#pragma once

#include "platform/math/Vector3.h"

namespace engine {

// A ray in the world; the direction has unit length.
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward();

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
