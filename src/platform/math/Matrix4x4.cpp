/*
 * Inverts the matrix and applies it to points and directions through glm.
 */
#include "platform/math/Matrix4x4.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/math/GlmConvert.h"

namespace engine {

Matrix4x4 Matrix4x4::inverse() const {
  return {glm::inverse(m)};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  // w = 1 brings in the translation.
  return ToEngine(glm::vec3(m * glm::vec4(ToGlm(p), 1.0f)));
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  // w = 0 leaves the translation out.
  return ToEngine(glm::vec3(m * glm::vec4(ToGlm(v), 0.0f)));
}

}  // namespace engine
