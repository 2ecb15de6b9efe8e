#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

// A text in the UI font, laid out in the element's rectangle. Lines break at "\n" and, with
// `wrap`, between words at the rectangle's width; lines that do not fit in the height still
// show (they run past it). Sizes are in canvas units.
class Text : public Graphic {
  ENGINE_COMPONENT(Text)

  Text() { color = {50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f}; }

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;
  // The largest size from min to max at which the whole text fits in the rectangle is used
  // instead of fontSize (the min size when none fits).
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  UiMeshInfo Populate(UiMesh& mesh, const UiBuildContext& context) const override;
  // The size the text is drawn at, after best fit.
  float EffectiveFontSize(const UiFont& font) const;
};

}  // namespace engine
