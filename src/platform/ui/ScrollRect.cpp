/*
 * Turns the UI's pointers and the mouse wheel into a scroll offset kept in the content's
 * anchoredPosition.y. Each Update records new presses on the list, drops lost ones, adds up travel
 * until a press counts as a drag, scrolls with the first press, and only then forgets released
 * ones. Drags and the wheel both move the content through SetOffset, which does the clamping.
 */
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
  // Content 900 high in a viewport of 600 can scroll 300; shorter content gives 0, never a
  // negative limit that would upset the clamp in SetOffset.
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
  // Pointer movement is in pixels, the offset in local units: 300 units shown over 600 pixels give
  // 2, so a 10 pixel drag scrolls 5 units.
  const float pixelsPerUnit =
      viewport->rect().height > 0.0f ? pixels.height / viewport->rect().height : 1.0f;
  const PointerOwnership& pointers = input->ownership();
  for (const UiPointer& p : pointers.ui())
    if (p.state.button.down && pixels.Contains(p.state.downPosition) &&
        Owns(p.state.downPosition)) {
      // A pointer that goes down again starts afresh, with no travel, behind the other presses.
      std::erase_if(presses_, [&p](const Press& press) { return press.pointer == p.id; });
      presses_.push_back({p.id});
    }
  // Must run before the loop below, which uses the result of FindUi without a null check.
  std::erase_if(presses_,
                [&pointers](const Press& press) { return !pointers.FindUi(press.pointer); });
  for (size_t i = 0; i < presses_.size(); ++i) {
    Press& press = presses_[i];
    const PointerState& pointer = pointers.FindUi(press.pointer)->state;
    press.travelled += std::fabs(pointer.heldDelta.y) + std::fabs(pointer.heldDelta.x);
    if (!press.dragging && press.travelled > dragThreshold) {
      press.dragging = true;
      if (UiSystem* ui = UiSystem::Current()) ui->CancelPress(press.pointer);
    }
    if (i == 0 && press.dragging && pixelsPerUnit > 0.0f)
      SetOffset(Offset() + pointer.heldDelta.y / pixelsPerUnit);
  }
  // Released presses leave after the loop, so their last movement still scrolls.
  std::erase_if(presses_, [&pointers](const Press& press) {
    return !pointers.FindUi(press.pointer)->state.button.held;
  });

  const float notches = input->scrollDelta().y;
  if (notches != 0.0f && pixels.Contains(input->pointer().position))
    SetOffset(Offset() - notches * wheelStep);
}

}  // namespace engine
