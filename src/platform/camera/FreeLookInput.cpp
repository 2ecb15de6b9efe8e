/*
 * Routes the rig's input reads through two replaceable functions, each of which falls back to the
 * engine's Input on its own when empty.
 */
#include "platform/camera/FreeLookInput.h"

#include <utility>

#include "platform/core/EngineService.h"
#include "platform/input/Input.h"

namespace engine {
namespace {

struct Readers {
  FreeLookInput::AxisReader axis;
  FreeLookInput::HeldReader pointerHeld;
};

Readers& Current() {
  return EngineService<Readers>();
}

}  // namespace

void FreeLookInput::Set(AxisReader axis, HeldReader pointerHeld) {
  // Both are replaced together, so passing an empty function for one puts that one back on the
  // engine's Input.
  Current() = {std::move(axis), std::move(pointerHeld)};
}

void FreeLookInput::Reset() {
  Current() = {};
}

float FreeLookInput::Axis(const char* axisName) {
  const Readers& readers = Current();
  return readers.axis ? readers.axis(axisName) : Input::GetAxis(axisName);
}

bool FreeLookInput::PointerHeld() {
  const Readers& readers = Current();
  return readers.pointerHeld ? readers.pointerHeld() : Input::GetMouseButton(0);
}

}  // namespace engine
