#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

// Between the engine's own maths types, which components expose, and glm, which the renderer
// and the navigation motions use inside. Both are left-handed with +Z forward, so the values
// carry over as they are.

inline glm::vec3 ToGlm(const Vector3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec4 ToGlm(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}
inline glm::quat ToGlm(const Quaternion& q) {
  return {q.w, q.x, q.y, q.z};
}
inline Vector3 ToEngine(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline Color ToEngine(const glm::vec4& c) {
  return {c.r, c.g, c.b, c.a};
}
inline Quaternion ToEngine(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

}  // namespace engine
