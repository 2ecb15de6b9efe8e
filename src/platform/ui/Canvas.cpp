/*
 * Scales a canvas to the screen and keeps the engine's shared list of enabled canvases. OnEnable
 * appends and OnDisable removes, so the list keeps the order of enabling.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EngineService.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// The enabled canvases of the running engine, in the order they were enabled.
struct EnabledCanvases {
  std::vector<Ref<Canvas>> list;
};

std::vector<Ref<Canvas>>& Enabled() {
  return EngineService<EnabledCanvases>().list;
}

}  // namespace

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
  // Sizes of zero or less have no usable logarithm, so the scale falls back to 1.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  const float w = std::log2(screen.x / reference.x);
  const float h = std::log2(screen.y / reference.y);
  // Twice the reference width at the same height gives w = 1 and h = 0; a match of 0.5 then scales
  // by 2^0.5 ≈ 1.41.
  return std::exp2(Mathf::Lerp(w, h, match));
}

RectTransform* Canvas::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

void Canvas::Layout(Vector2 pixels) {
  scaleFactor_ = ScaleFor(pixels, referenceResolution, matchWidthOrHeight);
  if (RectTransform* rt = rectTransform()) rt->PlaceAsScreen(pixels, scaleFactor_);
}

bool Canvas::isRootCanvas() const {
  // Only active, enabled ancestors count, so disabling an outer canvas can make this one a root.
  for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
    for (Canvas* other : t->gameObject()->GetComponents<Canvas>())
      if (other->isActiveAndEnabled()) return false;
  return true;
}

void Canvas::OnEnable() {
  Enabled().emplace_back(this);
}

void Canvas::OnDisable() {
  // Entries whose canvas no longer exists are dropped along the way.
  std::erase_if(Enabled(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

std::vector<Canvas*> Canvas::EnabledCanvases() {
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& ref : Enabled())
    if (Canvas* c = ref.get()) out.push_back(c);
  return out;
}

}  // namespace engine
