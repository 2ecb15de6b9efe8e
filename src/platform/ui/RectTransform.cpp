/*
 * Places a UI element by turning anchors, pivot and size into a local position. Sizes come from
 * the fields up the parent chain, while the position is written to the transform by UpdateLayout.
 * That method compares the transform with placedLocal_, the position it last wrote, to tell an
 * outside move from a change of fields. Methods that return world corners lay out first; rect()
 * reads the fields alone.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <memory>

#include "platform/core/GameObject.h"

namespace engine {
namespace {

Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

Vector2 Times(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

}  // namespace

RectTransform* RectTransform::AddTo(GameObject& object) {
  if (auto* existing = dynamic_cast<RectTransform*>(object.transform())) return existing;
  auto fresh = std::make_unique<RectTransform>();
  const Vector3 local = object.transform()->localPosition();
  fresh->anchoredPosition = {local.x, local.y};
  // Recorded as already placed, so the first layout does not take the old position for an outside
  // move.
  fresh->placedLocal_ = {local.x, local.y};
  return static_cast<RectTransform*>(object.ReplaceTransform(std::move(fresh)));
}

GameObject* CreateUiObject(std::string name, Transform* parent) {
  GameObject* object = GameObject::Create(std::move(name));
  RectTransform* rect = RectTransform::AddTo(*object);
  if (parent) rect->SetParent(parent, false);
  rect->UpdateLayout();
  return object;
}

Vector2 RectTransform::ParentSize() const {
  auto* parentRect = dynamic_cast<const RectTransform*>(parent());
  // Without a parent rectangle the anchors add nothing, and sizeDelta is the whole size.
  return parentRect ? parentRect->rect().size() : Vector2{};
}

Vector2 RectTransform::AnchorReference() const {
  auto* parentRect = dynamic_cast<const RectTransform*>(parent());
  if (!parentRect) return {};
  return parentRect->rect().PointAt(Lerp2(anchorMin, anchorMax, pivot));
}

void RectTransform::UpdateLayout() {
  // Ancestors go first, because world corners depend on the position of the whole chain.
  if (auto* parentRect = dynamic_cast<RectTransform*>(parent())) parentRect->UpdateLayout();
  const Vector3 local = localPosition();
  const Vector2 local2{local.x, local.y};
  const Vector2 reference = AnchorReference();
  // An outside move wins over the field: with the reference at 10 and the transform moved to 35,
  // the anchored position becomes 25.
  if (local2 != placedLocal_) anchoredPosition = local2 - reference;
  const Vector2 wanted = reference + anchoredPosition;
  if (wanted != local2) SetLocalPosition({wanted.x, wanted.y, local.z});
  placedLocal_ = wanted;
}

void RectTransform::Place(Vector2 min, Vector2 max, Vector2 newPivot, Vector2 position,
                          Vector2 size) {
  // Settles any outside move before the fields are overwritten; otherwise the second layout would
  // replace the new anchored position with one derived from that move.
  UpdateLayout();
  anchorMin = min;
  anchorMax = max;
  pivot = newPivot;
  anchoredPosition = position;
  sizeDelta = size;
  UpdateLayout();
}

Vector2 RectTransform::CurrentAnchoredPosition() {
  UpdateLayout();
  return anchoredPosition;
}

void RectTransform::SetSize(Vector2 size) {
  // The inverse of rect(): under a parent 300 wide with anchors 0 and 1, a width of 200 stores
  // -100.
  sizeDelta = size - Times(ParentSize(), anchorMax - anchorMin);
}

Rect RectTransform::rect() const {
  const Vector2 size = Times(ParentSize(), anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
  UpdateLayout();
  const Rect r = rect();
  return {TransformPoint({r.xMin(), r.yMin(), 0.0f}), TransformPoint({r.xMin(), r.yMax(), 0.0f}),
          TransformPoint({r.xMax(), r.yMax(), 0.0f}), TransformPoint({r.xMax(), r.yMin(), 0.0f})};
}

Rect RectTransform::PixelRect() {
  const auto corners = GetWorldCorners();
  Vector2 lo{corners[0].x, corners[0].y}, hi = lo;
  for (const Vector3& c : corners) {
    // Rotation or mirroring can make any corner the lowest, so all are compared.
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return Rect::MinMax(lo, hi);
}

void RectTransform::PlaceAsScreen(Vector2 pixels, float scale) {
  // A 1920 by 1080 screen at scale 2 is 960 by 540 units.
  const Vector2 units = scale > 0.0f ? pixels / scale : pixels;
  SetLocalScale({scale, scale, scale});
  SetLocalRotation(Quaternion::identity());
  // Without a parent rectangle the anchor reference is the origin, so this is the position.
  Place({0, 0}, {0, 0}, {0.5f, 0.5f}, pixels * 0.5f, units);
}

}  // namespace engine
