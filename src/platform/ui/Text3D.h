#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

// A text that stands at its object's place in the world and always faces the viewer: drawn by
// the UI pass at the point where the main camera sees the object, shrinking with distance.
class Text3D : public Behaviour {
  ENGINE_COMPONENT(Text3D)

  std::string text;
  // Height in pixels at `referenceDistance` from the camera.
  float fontSize = 64.0f;
  float referenceDistance = 10.0f;
  Color color = Color::white();

  void OnGUI() override;

  // The top-left pixel rectangle the text takes this frame; false when it is behind the camera
  // or there is no camera.
  bool ScreenRect(float& x, float& y, float& size) const;
};

}  // namespace engine
