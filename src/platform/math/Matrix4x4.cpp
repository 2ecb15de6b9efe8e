#include "platform/math/Matrix4x4.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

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
