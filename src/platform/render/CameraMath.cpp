/*
 * Converts between world, viewport and screen space for a camera description, and builds its
 * matrices. Viewport space is the hub: screen points pass through it in both directions by way of
 * CameraPixelRect, and rays are built from a viewport point placed on the near plane. The
 * conversions work from the half extents of the view instead of inverting a matrix, so they must
 * agree with CameraProjectionMatrix on field of view, aspect and orthographic size.
 */
#include "platform/render/CameraMath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Half the view's width and height at one metre in front of a perspective camera, or the
// half extents of an orthographic one.
glm::vec2 HalfExtents(const FrameCamera& camera, float aspect) {
  // A 60 degree field of view gives tan(30°), about 0.577, per metre of distance; an orthographic
  // size of 5 gives 5 at any distance.
  const float halfHeight = camera.orthographic ? camera.orthographicSize
                                               : std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  return {halfHeight * aspect, halfHeight};
}

// The rect must have some width and height, as both are divisors. With a rect starting at pixel
// 960 and 960 wide, screen x 1440 becomes 0.5; z passes through unchanged.
glm::vec3 ScreenToViewport(const FrameCamera& camera, glm::ivec2 screenSize,
                           const glm::vec3& screen) {
  const glm::vec4 rect = CameraPixelRect(camera, screenSize);
  return {(screen.x - rect.x) / rect.z, (screen.y - rect.y) / rect.w, screen.z};
}

glm::vec3 ViewportToScreen(const FrameCamera& camera, glm::ivec2 screenSize,
                           const glm::vec3& viewport) {
  const glm::vec4 rect = CameraPixelRect(camera, screenSize);
  return {rect.x + viewport.x * rect.z, rect.y + viewport.y * rect.w, viewport.z};
}

}  // namespace

glm::vec3 CameraForward(const FrameCamera& camera) {
  return camera.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::mat4 CameraViewMatrix(const FrameCamera& camera) {
  // The inverse of the camera's placement: move the camera to the origin first, then undo its
  // rotation. The conjugate is the inverse only for a unit quaternion, so rotation must be
  // normalised.
  return glm::mat4_cast(glm::conjugate(camera.rotation)) *
         glm::translate(glm::mat4(1.0f), -camera.position);
}

glm::mat4 CameraProjectionMatrix(const FrameCamera& camera, float aspect) {
  if (camera.orthographic) {
    const glm::vec2 half = HalfExtents(camera, aspect);
    // The LH_NO variants map near to -1 and far to 1; the near plane taken by FrustumPlanes
    // depends on that range.
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, camera.nearClip, camera.farClip);
  }
  return glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip,
                               camera.farClip);
}

glm::vec4 CameraPixelRect(const FrameCamera& camera, glm::ivec2 screenSize) {
  const glm::vec2 size(screenSize);
  const float x0 = std::clamp(camera.rect.x, 0.0f, 1.0f);
  const float y0 = std::clamp(camera.rect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(camera.rect.x + camera.rect.width, 0.0f, 1.0f);
  const float y1 = std::clamp(camera.rect.y + camera.rect.height, 0.0f, 1.0f);
  return {x0 * size.x, y0 * size.y, std::max(x1 - x0, 0.0f) * size.x,
          std::max(y1 - y0, 0.0f) * size.y};
}

float CameraAspect(const FrameCamera& camera, glm::ivec2 screenSize) {
  const glm::vec4 rect = CameraPixelRect(camera, screenSize);
  // A rect without height reports 1, so the projection can still be built.
  return rect.w > 0.0f ? rect.z / rect.w : 1.0f;
}

glm::vec3 WorldToViewportPoint(const FrameCamera& camera, glm::ivec2 screenSize,
                               const glm::vec3& world) {
  const glm::vec3 local = glm::conjugate(camera.rotation) * (world - camera.position);
  glm::vec2 half = HalfExtents(camera, CameraAspect(camera, screenSize));
  // A perspective view widens with distance. With a 90 degree view, aspect 1 and a local point (1,
  // 0, 2), half is 2 and x becomes 0.75. The point must not lie at z = 0; behind the camera z is
  // negative and x and y come out mirrored, so check the sign of z before using them.
  if (!camera.orthographic) half *= local.z;
  return {local.x / half.x * 0.5f + 0.5f, local.y / half.y * 0.5f + 0.5f, local.z};
}

glm::vec3 ViewportToWorldPoint(const FrameCamera& camera, glm::ivec2 screenSize,
                               const glm::vec3& viewport) {
  glm::vec2 half = HalfExtents(camera, CameraAspect(camera, screenSize));
  if (!camera.orthographic) half *= viewport.z;
  // Undoes WorldToViewportPoint step by step: at z = 2 with half = 2, viewport x 0.75 returns to
  // local x 1.
  const glm::vec3 local((viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y,
                        viewport.z);
  return camera.position + camera.rotation * local;
}

glm::vec3 WorldToScreenPoint(const FrameCamera& camera, glm::ivec2 screenSize,
                             const glm::vec3& world) {
  return ViewportToScreen(camera, screenSize, WorldToViewportPoint(camera, screenSize, world));
}

glm::vec3 ScreenToWorldPoint(const FrameCamera& camera, glm::ivec2 screenSize,
                             const glm::vec3& screen) {
  return ViewportToWorldPoint(camera, screenSize, ScreenToViewport(camera, screenSize, screen));
}

ViewRay ViewportPointToRay(const FrameCamera& camera, glm::ivec2 screenSize,
                           const glm::vec3& viewport) {
  const glm::vec3 onNear =
      ViewportToWorldPoint(camera, screenSize, {viewport.x, viewport.y, camera.nearClip});
  // Orthographic rays are parallel; perspective rays fan out from the camera position through the
  // near-plane point, which needs a near distance above zero to have a direction.
  if (camera.orthographic) return {onNear, CameraForward(camera)};
  return {onNear, glm::normalize(onNear - camera.position)};
}

ViewRay ScreenPointToRay(const FrameCamera& camera, glm::ivec2 screenSize,
                         const glm::vec3& screen) {
  return ViewportPointToRay(camera, screenSize, ScreenToViewport(camera, screenSize, screen));
}

}  // namespace engine
