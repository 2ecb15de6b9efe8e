#include "platform/math/Matrix4x4.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
  Vector3 axes[3] = {rotation * Vector3::right() * scale.x, rotation * Vector3::up() * scale.y,
                     rotation * Vector3::forward() * scale.z};
  Matrix4x4 out;
  for (int c = 0; c < 3; ++c) out.m[c] = glm::vec4(axes[c].x, axes[c].y, axes[c].z, 0.0f);
  out.m[3] = glm::vec4(position.x, position.y, position.z, 1.0f);
  return out;
}

Matrix4x4 Matrix4x4::inverse() const {
  return {glm::inverse(m)};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  glm::vec4 r = m * glm::vec4(p.x, p.y, p.z, 1.0f);
  return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  glm::vec4 r = m * glm::vec4(v.x, v.y, v.z, 0.0f);
  return {r.x, r.y, r.z};
}

}  // namespace engine
