/*
 * Answers camera queries by handing a snapshot of the component to the free functions of the
 * render maths. Describe copies the settings and the transform's current pose into a FrameCamera;
 * the point, ray and size queries pass that copy with the current Screen size and convert the
 * result back to engine types. Nothing is cached, so a moved camera or resized screen shows in the
 * next call. OnEnable and OnDisable keep the shared EnabledList that main and allCamerasCount
 * read.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/GlmConvert.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Screen.h"

namespace engine {

namespace {

Ray ToRay(const ViewRay& ray) {
  return {ToEngine(ray.origin), ToEngine(ray.direction)};
}

}  // namespace

Camera* Camera::main() {
  Camera* found = nullptr;
  EnabledList<Camera>::ForEach([&found](Camera& camera) {
    // ForEach cannot stop early, so the null check keeps the first match while the walk goes on.
    if (!found && camera.CompareTag("MainCamera")) found = &camera;
  });
  return found;
}

int Camera::allCamerasCount() {
  return static_cast<int>(EnabledList<Camera>::Count());
}

// Add appends, so a camera that is disabled and enabled again moves behind the others and may lose
// its place as main.
void Camera::OnEnable() {
  EnabledList<Camera>::Add(this);
}

void Camera::OnDisable() {
  EnabledList<Camera>::Remove(this);
}

FrameCamera Camera::Describe() const {
  FrameCamera out;
  // Without a transform the description keeps FrameCamera's defaults: the origin and no rotation.
  if (const Transform* t = transform()) {
    out.position = ToGlm(t->position());
    out.rotation = ToGlm(t->rotation());
  }
  out.fieldOfView = fieldOfView;
  out.nearClip = nearClipPlane;
  out.farClip = farClipPlane;
  out.orthographic = orthographic;
  out.orthographicSize = orthographicSize;
  out.backgroundColor = ToGlm(backgroundColor);
  out.clearFlags = clearFlags;
  out.depth = depth;
  out.enabled = isActiveAndEnabled();
  out.rect = rect;
  out.cullingMask = cullingMask;
  return out;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  // The qualified name is needed: inside the class, the member of the same name hides the free
  // function.
  return ToEngine(::engine::WorldToScreenPoint(Describe(), Screen::size(), ToGlm(world)));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ToEngine(::engine::ScreenToWorldPoint(Describe(), Screen::size(), ToGlm(screen)));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  return ToEngine(::engine::WorldToViewportPoint(Describe(), Screen::size(), ToGlm(world)));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  return ToEngine(::engine::ViewportToWorldPoint(Describe(), Screen::size(), ToGlm(viewport)));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  return ToRay(::engine::ViewportPointToRay(Describe(), Screen::size(), ToGlm(viewport)));
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ToRay(::engine::ScreenPointToRay(Describe(), Screen::size(), ToGlm(screen)));
}

int Camera::pixelWidth() const {
  // Adding 0.5 before the cast rounds to nearest, as the width is never negative: 500.5 gives 501.
  return static_cast<int>(CameraPixelRect(Describe(), Screen::size()).z + 0.5f);
}

int Camera::pixelHeight() const {
  return static_cast<int>(CameraPixelRect(Describe(), Screen::size()).w + 0.5f);
}

float Camera::aspect() const {
  return CameraAspect(Describe(), Screen::size());
}

}  // namespace engine
