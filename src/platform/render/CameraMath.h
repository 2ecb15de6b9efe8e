#pragma once

#include <glm/glm.hpp>

#include "platform/render/FrameCamera.h"
#include "platform/render/ViewRay.h"

namespace engine {

// Maths on a camera description. `screenSize` is the whole target in pixels; screen points are
// in pixels from the bottom left of the target, viewport points in [0, 1]² of the camera's own
// rect. In both, z is the distance in metres in front of the camera (along its forward).

glm::vec3 CameraForward(const FrameCamera& camera);
glm::mat4 CameraViewMatrix(const FrameCamera& camera);
// OpenGL clip space (z in [-1, 1]) for a camera looking along +Z.
glm::mat4 CameraProjectionMatrix(const FrameCamera& camera, float aspect);
// x, y, width, height of the camera's rect in pixels (not rounded).
glm::vec4 CameraPixelRect(const FrameCamera& camera, glm::ivec2 screenSize);
float CameraAspect(const FrameCamera& camera, glm::ivec2 screenSize);

glm::vec3 WorldToViewportPoint(const FrameCamera& camera, glm::ivec2 screenSize,
                               const glm::vec3& world);
glm::vec3 ViewportToWorldPoint(const FrameCamera& camera, glm::ivec2 screenSize,
                               const glm::vec3& viewport);
glm::vec3 WorldToScreenPoint(const FrameCamera& camera, glm::ivec2 screenSize,
                             const glm::vec3& world);
glm::vec3 ScreenToWorldPoint(const FrameCamera& camera, glm::ivec2 screenSize,
                             const glm::vec3& screen);
// Rays start on the near plane; z of the point is ignored.
ViewRay ViewportPointToRay(const FrameCamera& camera, glm::ivec2 screenSize,
                           const glm::vec3& viewport);
ViewRay ScreenPointToRay(const FrameCamera& camera, glm::ivec2 screenSize, const glm::vec3& screen);

}  // namespace engine
