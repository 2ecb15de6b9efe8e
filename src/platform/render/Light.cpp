/*
 * Describes a light component for the frame and keeps it in the list of enabled lights from
 * OnEnable to OnDisable; without a transform it falls back to the default forward direction.
 */
#include "platform/render/Light.h"

#include "platform/core/Transform.h"
#include "platform/math/GlmConvert.h"

namespace engine {

Vector3 Light::direction() const {
  const Transform* t = transform();
  return t ? t->forward() : Vector3::forward();
}

FrameLight Light::Describe() const {
  FrameLight out;
  out.direction = ToGlm(direction());
  out.color = ToGlm(color);
  out.intensity = intensity;
  out.enabled = isActiveAndEnabled();
  return out;
}

void Light::OnEnable() {
  EnabledList<Light>::Add(this);
}

void Light::OnDisable() {
  EnabledList<Light>::Remove(this);
}

}  // namespace engine
