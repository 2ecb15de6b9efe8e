#include "platform/math/Matrix4x4.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/GlmConvert.h"

namespace engine {

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
  return {
      glm::scale(glm::translate(glm::mat4(1.0f), ToGlm(position)) * glm::mat4_cast(ToGlm(rotation)),
                 ToGlm(scale))};
}

Matrix4x4 Matrix4x4::inverse() const {
  return {glm::inverse(m)};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  return ToEngine(glm::vec3(m * glm::vec4(ToGlm(p), 1.0f)));
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return ToEngine(glm::vec3(m * glm::vec4(ToGlm(v), 0.0f)));
}

}  // namespace engine
