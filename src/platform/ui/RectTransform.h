#pragma once

#include <array>
#include <string>

#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace engine {

class GameObject;

// The transform of a UI element: a rectangle placed in its parent's rectangle.
//
// - anchorMin/anchorMax: corners of the anchor box, as fractions of the parent's rectangle.
// - sizeDelta: the element's size minus the anchor box's size (the size itself when both
//   anchors coincide).
// - pivot: the point of the element, as a fraction of its own size, that sits at the anchored
//   position; it is also the origin of rotation and scale.
// - anchoredPosition: the pivot's offset from the reference point of the anchor box (that box
//   interpolated by the pivot).
//
// The fields may be written directly; the transform follows at the next layout (the UI system
// lays out every frame, and the methods below that read the rectangle lay out first). Changing
// anchors, pivot, size or the parent's size keeps the anchored position, and so does a new
// parent that keeps the local position (SetParent(p, false), Instantiate under a parent).
// Moving the transform itself (a tween, SetPosition, SetParent keeping the world position)
// moves the anchored position with it. Under a Canvas the world position is in screen pixels
// with the origin at the bottom left.
class RectTransform : public Transform {
  ENGINE_COMPONENT(RectTransform)

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100.0f, 100.0f};

  RectTransform() = default;
  RectTransform(const RectTransform& other) = default;

  // Gives `object` a RectTransform in place of its Transform (kept pose, parent, children); a
  // local position it had becomes its anchored position.
  static RectTransform* AddTo(GameObject& object);

  // Takes in an outside move of the transform, then places it from the fields.
  void UpdateLayout();
  // Anchors, pivot, position and size in one go, laid out at once.
  void Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
             Vector2 sizeDelta);
  // The anchored position after taking in any outside move.
  Vector2 CurrentAnchoredPosition();
  // Sets the size along both axes whatever the anchors (changes sizeDelta).
  void SetSize(Vector2 size);

  // The rectangle in local space: its origin is the pivot.
  Rect rect() const;
  // The four corners in world space (pixels under a canvas): bottom left, top left, top
  // right, bottom right.
  std::array<Vector3, 4> GetWorldCorners();
  // The bounds of the world corners: the element's pixel rectangle under a canvas.
  Rect PixelRect();

  // Canvas only: lays this element out as the root of a screen of `pixels` at `scale`.
  void PlaceAsScreen(Vector2 pixels, float scale);

 private:
  Vector2 ParentSize() const;
  Vector2 AnchorReference() const;

  // The local x, y this class last gave the transform: any other value was set from outside.
  Vector2 placedLocal_;
};

// A new active object with a RectTransform, under `parent` (at the scene root when null).
GameObject* CreateUiObject(std::string name, Transform* parent = nullptr);

}  // namespace engine
