#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/DrawItem.h"
#include "platform/render/FrameCamera.h"
#include "platform/render/FrameFog.h"
#include "platform/render/FrameLight.h"
#include "platform/render/FrameParticle.h"
#include "platform/render/FrameTrail.h"

namespace engine {

class Material;

// Everything a graphics device needs to draw one frame; the scene fills it every frame.
struct RenderFrame {
  std::vector<FrameCamera> cameras;
  std::array<FrameLight, 2> lights{};
  glm::vec4 ambientColor{0.2f, 0.2f, 0.2f, 1.0f};
  FrameFog fog;
  // Vertical gradient behind Skybox cameras: "_Color" at the bottom, "_Color2" at the top.
  std::shared_ptr<const Material> skyMaterial;
  std::vector<DrawItem> items;
  std::vector<FrameParticle> particles;
  std::vector<FrameTrail> trails;

  // Empties the lists but keeps their storage, for the next frame.
  void ClearContents() {
    cameras.clear();
    items.clear();
    particles.clear();
    trails.clear();
  }
};

}  // namespace engine
