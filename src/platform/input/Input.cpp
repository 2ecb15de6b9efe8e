/*
 * Answers the game's per-frame input questions by forwarding each one to the current engine's
 * InputSystem and copying out the part asked for. It keeps no state of its own: the system is
 * looked up on each call, and a missing one gives default or zero results. What it returns was
 * fixed when InputSystem::BeginFrame ran, so repeated reads within a frame agree.
 */
#include "platform/input/Input.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace engine {
namespace {

ButtonState MouseState(int button) {
  const InputSystem* input = InputSystem::Current();
  return input ? input->mouseButton(button) : ButtonState{};
}

ButtonState KeyState(KeyCode key) {
  const InputSystem* input = InputSystem::Current();
  return input ? input->key(key) : ButtonState{};
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
  return MouseState(button).down;
}

bool Input::GetMouseButton(int button) {
  return MouseState(button).held;
}

bool Input::GetMouseButtonUp(int button) {
  return MouseState(button).up;
}

Vector2 Input::mouseScrollDelta() {
  const InputSystem* input = InputSystem::Current();
  return input ? input->scrollDelta() : Vector2{};
}

Vector3 Input::mousePosition() {
  const InputSystem* input = InputSystem::Current();
  if (!input) return Vector3::zero();
  const Vector2 p = input->pointer().position;
  return {p.x, p.y, 0.0f};
}

int Input::touchCount() {
  const InputSystem* input = InputSystem::Current();
  return input ? static_cast<int>(input->playTouches().size()) : 0;
}

Touch Input::GetTouch(int index) {
  const int count = touchCount();
  // Without an input system the count is 0, so every index is rejected here. An index that passes
  // therefore proves the system exists, which the unchecked pointer below relies on.
  if (index < 0 || index >= count) {
    Log::Write("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
               std::to_string(count) + " touches this frame).");
    return {};
  }
  return InputSystem::Current()->playTouches()[static_cast<size_t>(index)];
}

bool Input::GetKeyDown(KeyCode key) {
  return KeyState(key).down;
}

bool Input::GetKey(KeyCode key) {
  return KeyState(key).held;
}

bool Input::GetKeyUp(KeyCode key) {
  return KeyState(key).up;
}

float Input::GetAxis(std::string_view name) {
  // Not const, unlike the other lookups: Axis remembers the unknown names it has logged.
  InputSystem* input = InputSystem::Current();
  return input ? input->Axis(name) : 0.0f;
}

}  // namespace engine
