#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

// Between the engine's maths types, which the navigation components expose, and glm, which the
// navigation motions use. Both are left-handed with +Z forward, so the values carry over as
// they are.
namespace engine::nav {

inline glm::vec3 ToGlm(const Vector3& v) {
  return {v.x, v.y, v.z};
}
inline glm::quat ToGlm(const Quaternion& q) {
  return {q.w, q.x, q.y, q.z};
}
inline Vector3 ToEngine(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline Quaternion ToEngine(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

}  // namespace engine::nav
