/*
 * Feeds random gestures to the scripted input back end, one batch at a time. BeforeFrame does
 * nothing until the script has played out the last batch; then it draws a kind of gesture, queues
 * its steps at once and adds a pause. Every choice comes from the one random generator, so adding
 * or removing a draw changes the input that follows for a given seed.
 */
#include "app/InputMonkey.h"

#include <algorithm>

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

// Each loop turn writes one scripted frame for both fingers. With frames = 10, secondDown = 4 and
// secondUp = 15, finger 0 lifts at 10, while finger 1 goes down at 4, moves from 5 to 14 and lifts
// at 15.
void InputMonkey::DragWithASecondFinger(engine::ScriptedInputBackend& script, engine::Vector2 from,
                                        engine::Vector2 to, engine::Vector2 second) {
  const int frames = 2 + Below(40);
  const int secondDown = 1 + Below(frames);                  // while the first finger is on its way
  const int secondUp = secondDown + 1 + Below(frames + 20);  // before or after the first lifts
  const engine::Vector2 secondBy{static_cast<float>(Below(201) - 100),
                                 static_cast<float>(Below(201) - 100)};
  script.TouchDown(0, from);
  // Running to the later of the two lifts leaves neither finger down when the gesture ends.
  for (int frame = 1; frame <= std::max(frames, secondUp); ++frame) {
    script.Then();
    if (frame <= frames) {
      const float t = static_cast<float>(frame) / static_cast<float>(frames);
      script.TouchMove(0, from + (to - from) * t);
      if (frame == frames) script.TouchUp(0);
    }
    if (frame == secondDown) {
      script.TouchDown(1, second);
    } else if (frame > secondDown && frame < secondUp) {
      const float t =
          static_cast<float>(frame - secondDown) / static_cast<float>(secondUp - secondDown);
      script.TouchMove(1, second + secondBy * t);
    } else if (frame == secondUp) {
      script.TouchUp(1);
    }
  }
}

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
  // The tens digit picks the gesture: 0 to 19 taps, each case from 2 to 6 has one chance in ten,
  // and 70 to 99 only pauses.
  switch (Below(100) / 10) {
    case 0:
    case 1:
      script->Tap(anywhere());
      break;
    case 2:
      script->Press(anywhere()).DragTo(anywhere(), 1 + Below(45)).Then().Release();
      break;
    case 3:
      DragWithASecondFinger(*script, anywhere(), anywhere(), anywhere());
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
