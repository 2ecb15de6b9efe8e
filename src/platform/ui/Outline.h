#pragma once

#include "platform/ui/Graphic.h"

namespace engine {

// Draws the graphic on its object four more times behind itself, moved by ±effectDistance
// (canvas units) on each axis, in effectColor.
class Outline : public MeshEffect {
  ENGINE_COMPONENT(Outline)

  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 effectDistance{1.0f, -1.0f};
  // The copies' alpha is also multiplied by the graphic's own.
  bool useGraphicAlpha = true;

  void ModifyMesh(UiMesh& mesh, const UiMeshInfo& info, const UiSpace& space) const override;
};

}  // namespace engine
