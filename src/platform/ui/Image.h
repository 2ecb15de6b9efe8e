#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
// 1 right, 2 top, 3 left.
namespace FillOrigin {
inline constexpr int Left = 0, Right = 1;
inline constexpr int Bottom = 0, Top = 1;
inline constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
}  // namespace FillOrigin

// A coloured shape or picture in the element's rectangle. A Filled image shows only the part
// `fillAmount` (0 to 1) of it, growing from its fill origin.
class Image : public Graphic {
  ENGINE_COMPONENT(Image)

  Sprite sprite;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;  // Radial360 only
  float fillAmount = 1.0f;
  // Shrinks the drawing to the picture's (or the circle's) proportions, about the pivot.
  bool preserveAspect = false;

  UiMeshInfo Populate(UiMesh& mesh, const UiBuildContext& context) const override;
  // The rectangle drawn into, after preserveAspect; null `textures` skips picture proportions.
  Rect DrawRect(UiTextureCache* textures) const;
};

}  // namespace engine
