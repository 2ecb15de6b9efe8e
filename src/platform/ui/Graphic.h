#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiMesh.h"

struct ImDrawList;

namespace engine {

class RectTransform;
class UiFont;
class UiTextureCache;

// What a graphic needs while it builds its drawing.
struct UiBuildContext {
  UiSpace space;  // the element's local units to pixels
  const UiFont& font;
  UiTextureCache& textures;
  ImDrawList& scratch;  // a spare Dear ImGui draw list for glyphs and smooth shapes
};

// What a graphic tells the effects on its object about the drawing it built.
struct UiMeshInfo {
  Rect effectBounds;   // local rectangle a gradient spans
  float fontSize = 0;  // texts: the size used, in local units (after best fit)
};

// A visible UI element: an image or a text. It draws in its RectTransform's rectangle; the
// object's MeshEffect components (outline, gradient) then change the drawing, in their order.
class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  // Takes pointer presses (blocking what lies below) when true.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // Multiplies the whole drawing, effects included; buttons tint their graphic with it.
  const Color& tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }

  // Appends the drawing: positions in pixels, colours already multiplied by `color` (not by
  // the tint or canvas-group alpha, which the UI system applies last).
  virtual UiMeshInfo Populate(UiMesh& mesh, const UiBuildContext& context) const = 0;

 private:
  Color tint_ = Color::white();
};

// Changes the drawing of the Graphic on its object.
class MeshEffect : public Behaviour {
 public:
  virtual void ModifyMesh(UiMesh& mesh, const UiMeshInfo& info, const UiSpace& space) const = 0;
};

}  // namespace engine
