/*
 * A 4x4 transform built from position, rotation and scale, then combined, inverted or applied to
 * vectors. TRS scales first, then rotates, then translates. Columns 0 to 2 hold the scaled axes
 * and column 3 the position.
 */
#pragma once

#include <glm/mat4x4.hpp>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

// Column-major affine transform of the left-handed world (wraps GLM).
struct Matrix4x4 {
  glm::mat4 m{1.0f};

  static Matrix4x4 identity() { return {}; }
  // The rotation must be of unit length, as nothing here normalises it.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // The rotation's basis (the standard unit-quaternion matrix), each axis scaled.
    const float x2 = rotation.x + rotation.x, y2 = rotation.y + rotation.y,
                z2 = rotation.z + rotation.z;
    const float xx = rotation.x * x2, yy = rotation.y * y2, zz = rotation.z * z2;
    const float xy = rotation.x * y2, xz = rotation.x * z2, yz = rotation.y * z2;
    const float wx = rotation.w * x2, wy = rotation.w * y2, wz = rotation.w * z2;
    Matrix4x4 out;
    // For 90 degrees about +Y, yy and wy are both 1, so at unit scale column 0 is (0, 0, -1) and
    // column 2 is (1, 0, 0).
    out.m[0] =
        glm::vec4((1.0f - yy - zz) * scale.x, (xy + wz) * scale.x, (xz - wy) * scale.x, 0.0f);
    out.m[1] =
        glm::vec4((xy - wz) * scale.y, (1.0f - xx - zz) * scale.y, (yz + wx) * scale.y, 0.0f);
    out.m[2] =
        glm::vec4((xz + wy) * scale.z, (yz - wx) * scale.z, (1.0f - xx - yy) * scale.z, 0.0f);
    out.m[3] = glm::vec4(position.x, position.y, position.z, 1.0f);
    return out;
  }

  // The right operand acts first, so a parent's matrix goes on the left of its child's.
  Matrix4x4 operator*(const Matrix4x4& o) const { return {m * o.m}; }
  Matrix4x4 inverse() const;
  Vector3 MultiplyPoint(const Vector3& p) const;
  Vector3 MultiplyVector(const Vector3& v) const;
};

}  // namespace engine
