#include "app/InputMonkey.h"

#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/render/Screen.h"

namespace app {
namespace {

// The debug keys, the keys a player might hit by accident, and the arrows the axes read.
constexpr engine::KeyCode kKeys[] = {
    engine::KeyCode::P,      engine::KeyCode::J,       engine::KeyCode::Q,
    engine::KeyCode::F,      engine::KeyCode::Escape,  engine::KeyCode::Space,
    engine::KeyCode::Return, engine::KeyCode::UpArrow, engine::KeyCode::LeftArrow,
    engine::KeyCode::W,      engine::KeyCode::A,       engine::KeyCode::D,
};

}  // namespace

void InputMonkey::BeforeFrame() {
  engine::InputSystem* input = engine::InputSystem::Current();
  auto* script = input ? input->backendAs<engine::ScriptedInputBackend>() : nullptr;
  if (!script || !script->Idle()) return;
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  const auto anywhere = [&] {
    // A little past the edges too: pointers outside the window are real.
    return engine::Vector2(static_cast<float>(Below(width + 40) - 20),
                           static_cast<float>(Below(height + 40) - 20));
  };
  switch (Below(100) / 10) {
    case 0:
    case 1:
      script->Tap(anywhere());
      break;
    case 2:
    case 3:
      script->Press(anywhere()).DragTo(anywhere(), 1 + Below(45)).Then().Release();
      break;
    case 4:
      script->Press(anywhere()).Then(1 + Below(150)).Release();
      break;
    case 5:
      script->TouchDown(1, anywhere()).Then(1 + Below(30)).TouchMove(1, anywhere());
      script->Then(1 + Below(30)).TouchUp(1);
      break;
    case 6:
      script->TypeKey(kKeys[Below(static_cast<int>(std::size(kKeys)))]);
      break;
    default:
      break;
  }
  script->Then(1 + Below(40));  // a pause before the next gesture
}

}  // namespace app
