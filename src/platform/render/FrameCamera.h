#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/ViewportRect.h"

namespace engine {

enum class CameraClearFlags {
  Skybox,      // the frame's sky, or the background colour when the frame has none
  SolidColor,  // the background colour
  DepthOnly,   // keeps what earlier cameras drew
  Nothing,
};

// One camera of a frame. The camera looks along its local +Z with +Y up (left-handed world).
struct FrameCamera {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half of the view height, metres
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  float depth = 0.0f;  // cameras draw from the lowest depth up
  bool enabled = true;
  ViewportRect rect;
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: draws layer n
};

}  // namespace engine
