#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace engine {

float ScrollRect::MaxOffset() const {
  auto* viewport = dynamic_cast<RectTransform*>(transform());
  RectTransform* moved = content.get();
  if (!viewport || !moved) return 0.0f;
  return std::max(0.0f, moved->rect().height - viewport->rect().height);
}

float ScrollRect::Offset() const {
  RectTransform* moved = content.get();
  return moved ? moved->anchoredPosition.y : 0.0f;
}

void ScrollRect::SetOffset(float offset) {
  RectTransform* moved = content.get();
  if (!moved) return;
  moved->anchoredPosition.y = std::clamp(offset, 0.0f, MaxOffset());
}

bool ScrollRect::Owns(Vector2 pixel) const {
  // A press on something drawn over the list (a pop-up) is not a drag of the list.
  const UiSystem* ui = UiSystem::Current();
  const Graphic* hit = ui ? ui->Raycast(pixel) : nullptr;
  for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (t == transform()) return true;
  return false;
}

void ScrollRect::Update() {
  auto* viewport = dynamic_cast<RectTransform*>(transform());
  const InputSystem* input = InputSystem::Current();
  if (!viewport || !input || !content) return;
  const Rect pixels = viewport->PixelRect();
  const float pixelsPerUnit =
      viewport->rect().height > 0.0f ? pixels.height / viewport->rect().height : 1.0f;
  if (!tracking_)
    for (const UiPointer& p : input->ownership().ui())
      if (p.state.button.down && pixels.Contains(p.state.downPosition) &&
          Owns(p.state.downPosition)) {
        tracking_ = true;
        dragging_ = false;
        travelled_ = 0.0f;
        pointer_ = p.id;
        break;
      }
  const UiPointer* followed = tracking_ ? input->ownership().FindUi(pointer_) : nullptr;
  if (followed) {
    const PointerState& pointer = followed->state;
    travelled_ += std::fabs(pointer.heldDelta.y) + std::fabs(pointer.heldDelta.x);
    if (!dragging_ && travelled_ > dragThreshold) {
      dragging_ = true;
      if (UiSystem* ui = UiSystem::Current()) ui->CancelPress(pointer_);
    }
    if (dragging_ && pixelsPerUnit > 0.0f)
      SetOffset(Offset() + pointer.heldDelta.y / pixelsPerUnit);
  }
  if (!followed || !followed->state.button.held) tracking_ = dragging_ = false;

  const float notches = input->scrollDelta().y;
  if (notches != 0.0f && pixels.Contains(input->pointer().position))
    SetOffset(Offset() - notches * wheelStep);
}

}  // namespace engine
