#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace engine {

class RectTransform;

// The root of a screen-space UI, drawn over the 3D view. Its RectTransform (given to its object
// by the UI system if it has a plain Transform) covers the screen;
// the elements below it are laid out in canvas units of a reference resolution scaled to the
// screen (the portrait phone layout is 1080 x 1920):
//
//   scale = 2 ^ lerp(log2(screen width / ref width), log2(screen height / ref height), match)
//
// matchWidthOrHeight 0 keeps the reference width across the screen, 1 the reference height,
// and 0.5 (the default) splits the difference evenly, so a taller or a wider window than the
// reference still shows the whole layout with little distortion of its margins.
// Canvases draw by sortingOrder (higher on top; equal orders in the order they were enabled);
// within one, elements draw in hierarchy order, later ones on top.
class Canvas : public Behaviour {
  ENGINE_COMPONENT(Canvas)

  Vector2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  // The whole reference layout fits on any screen shape: the scale is the smaller of the two
  // ratios (screen to reference), whatever the match, so a landscape or small window keeps every
  // element on screen at a size set by its shorter side.
  // The layout then also keeps this fraction of the shorter side free on every edge.
  bool shrinkToFit = false;
  static constexpr float kSafeMargin = 0.02f;
  int sortingOrder = 0;

  static float ScaleFor(Vector2 screen, Vector2 reference, float match);
  static float ShrinkScaleFor(Vector2 screen, Vector2 reference);
  // The scale of the last layout: pixels per canvas unit.
  float scaleFactor() const { return scaleFactor_; }
  RectTransform* rectTransform() const;
  // Places the canvas over a screen of `pixels` (the UI system does this every frame).
  void Layout(Vector2 pixels);
  // A canvas under another one is part of that one's drawing.
  bool isRootCanvas() const;

  void OnEnable() override;
  void OnDisable() override;

  // Enabled canvases, in the order they were enabled.
  static std::vector<Canvas*> EnabledCanvases();

 private:
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
