#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

// Between the engine's own maths types, which components expose, and glm, which the frame
// description and the devices use.

inline glm::vec3 ToGlm(const Vector3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec4 ToGlm(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}
inline glm::quat ToGlm(const Quaternion& q) {
  return {q.w, q.x, q.y, q.z};
}
inline Vector3 ToVector3(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline Color ToColor(const glm::vec4& c) {
  return {c.r, c.g, c.b, c.a};
}

}  // namespace engine
