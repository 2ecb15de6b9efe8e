#pragma once

#include <glm/mat4x4.hpp>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

// Column-major affine transform of the left-handed world (wraps GLM).
struct Matrix4x4 {
  glm::mat4 m{1.0f};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

  Matrix4x4 operator*(const Matrix4x4& o) const { return {m * o.m}; }
  Matrix4x4 inverse() const;
  Vector3 MultiplyPoint(const Vector3& p) const;
  Vector3 MultiplyVector(const Vector3& v) const;
};

}  // namespace engine
