#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/EnabledList.h"
#include "platform/render/FrameLight.h"

namespace engine {

enum class LightType { Directional };

// A sun: light along its object's forward (+Z). It shines while it is enabled and its object
// is active; a frame takes the first two such lights, in the order they were enabled.
class Light final : public Component {
  ENGINE_COMPONENT(Light)

  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;

  // The way the light travels, in the world.
  Vector3 direction() const;
  FrameLight Describe() const;

  // Calls `visit(Light&)` for every shining light, in order.
  template <typename Visit>
  static void ForEachShining(Visit&& visit) {
    EnabledList<Light>::ForEach(visit);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EnabledList<Light>;
  EnabledSlot listSlot_;
};

}  // namespace engine
