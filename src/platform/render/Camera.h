#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/EnabledList.h"
#include "platform/render/FrameCamera.h"
#include "platform/render/Ray.h"
#include "platform/render/ViewportRect.h"

namespace engine {

// A view into the scene from its object's transform, looking along the object's forward (+Z).
// The camera draws while it is enabled and its object is active. Screen points are in pixels
// of the current Screen size from the bottom left; viewport points are in [0, 1]² of the
// camera's rect; in both, z is the distance in metres in front of the camera.
class Camera final : public Component {
  ENGINE_COMPONENT(Camera)

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  float depth = 0.0f;  // cameras draw from the lowest depth up
  ViewportRect rect;
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: draws layer n
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half of the view height, metres

  // The first enabled camera, in the order cameras were enabled, whose object is active and
  // tagged "MainCamera"; null when there is none.
  static Camera* main();
  // The number of enabled cameras on active objects.
  static int allCamerasCount();

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  // Rays start on the near plane; z of the point is ignored.
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;
  // The camera's pixel size on the current screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // The camera as the frame description wants it, placed at its transform now.
  FrameCamera Describe() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EnabledList<Camera>;
  EnabledSlot listSlot_;
};

}  // namespace engine
