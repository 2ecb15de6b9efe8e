#pragma once

#include "platform/ui/Graphic.h"

namespace engine {

// Four corner colours over the graphic (its rectangle for an image, the text's extent for a
// text), blended across it and multiplied into its colours. Switch it off with SetEnabled.
class CornerGradient : public MeshEffect {
  ENGINE_COMPONENT(CornerGradient)

  Color topLeft = Color::white();
  Color topRight = Color::white();
  Color bottomLeft = Color::white();
  Color bottomRight = Color::white();

  // The blended colour at normalised position `t` ((0, 0) bottom left, (1, 1) top right).
  Color ColorAt(Vector2 t) const;
  void ModifyMesh(UiMesh& mesh, const UiMeshInfo& info, const UiSpace& space) const override;
};

}  // namespace engine
