/*
 * Turns the primary pointer into a joystick axis, one step a frame. Update offers a new press to
 * the virtual Accepts, then calls OnPress, and while the button is held hands the pointer position
 * to Follow, which writes the axis and moves the handle. The floating variant overrides those
 * hooks to show its background under the press and hide it again on release.
 */
#include "player/Joystick.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"

namespace game {

namespace {

void PlaceAt(engine::RectTransform* element, engine::Vector2 pixel) {
  if (element) element->SetPosition({pixel.x, pixel.y, element->position().z});
}

}  // namespace

void Joystick::Start() {
  input_ = {};
  held_ = false;
  PlaceAt(handle.get(), Centre());
}

engine::Vector2 Joystick::Centre() {
  engine::RectTransform* area = background.get();
  return area ? area->PixelRect().center() : engine::Vector2{};
}

float Joystick::Radius() {
  engine::RectTransform* area = background.get();
  if (!area) return 0.0f;
  const engine::Rect rect = area->PixelRect();
  return std::min(rect.width, rect.height) * 0.5f;
}

// A missing background gives a radius of 0, and the first test then refuses the press.
bool Joystick::Accepts(engine::Vector2 pixel) {
  const float radius = Radius();
  return radius > 0.0f && engine::Vector2::Distance(pixel, Centre()) <= radius;
}

void Joystick::OnPress(engine::Vector2) {}

void Joystick::OnRelease() {}

void Joystick::Update() {
  const engine::InputSystem* input = engine::InputSystem::Current();
  if (!input) return;
  const engine::PointerState& pointer = input->pointer();
  if (pointer.button.down && !held_ && Accepts(pointer.downPosition)) {
    held_ = true;
    OnPress(pointer.downPosition);
  }
  if (!held_) return;
  if (pointer.button.held) {
    Follow(pointer.position);
    return;
  }
  // Let go (also when the press and the release came in one frame).
  held_ = false;
  input_ = {};
  PlaceAt(handle.get(), Centre());
  OnRelease();
}

void Joystick::Follow(engine::Vector2 pixel) {
  const float reach = Radius() * handleRange;
  if (reach <= 0.0f) {
    input_ = {};
    return;
  }
  // With a reach of 100, a pointer 150 pixels right of the centre gives (1.5, 0), cut to (1, 0),
  // so the handle stops 100 pixels out.
  engine::Vector2 offset = (pixel - Centre()) / reach;
  if (offset.magnitude() > 1.0f) offset = offset.normalized();
  // The dead zone zeroes only the axis; the handle is still drawn at the offset.
  input_ = offset.magnitude() < deadZone ? engine::Vector2{} : offset;
  PlaceAt(handle.get(), Centre() + offset * reach);
}

void FloatingJoystick::Start() {
  Joystick::Start();
  if (engine::RectTransform* shown = background.get()) shown->gameObject()->SetActive(false);
}

bool FloatingJoystick::Accepts(engine::Vector2 pixel) {
  auto* area = dynamic_cast<engine::RectTransform*>(transform());
  return area && area->PixelRect().Contains(pixel);
}

void FloatingJoystick::OnPress(engine::Vector2 pixel) {
  if (engine::RectTransform* shown = background.get()) {
    shown->gameObject()->SetActive(true);
    PlaceAt(shown, pixel);
    // Follow runs later in this same Update and measures from the background's laid-out rectangle,
    // so the layout has to catch up with the move first.
    shown->UpdateLayout();
  }
}

void FloatingJoystick::OnRelease() {
  if (engine::RectTransform* shown = background.get()) shown->gameObject()->SetActive(false);
}

}  // namespace game
