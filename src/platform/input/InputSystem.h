#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/InputBackend.h"
#include "platform/input/KeyCode.h"
#include "platform/input/PointerOwnership.h"
#include "platform/input/PointerState.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace engine {

// Samples the back end once at the start of every frame and holds what the game reads during
// the frame. Add it before any system that reads input (the UI's event system).
//
// Every pointer gets one owner when it goes down (PointerOwnership): the primary pointer the
// game reads is the one that owns the aim, mouse button 0 or the first finger down on the play
// area; the UI reads the pointers it claimed.
//
// A press and a release in one frame both show: down and up are true, held is false. Touches
// keep one phase per frame, so a finger that touches and lifts in one frame is reported as
// Began in that frame and Ended in the next.
class InputSystem : public EngineSystem {
 public:
  // Pointer movement in pixels times this is the "Mouse X" and "Mouse Y" axis, as a desktop
  // mouse axis with its usual sensitivity of 0.1 reads.
  static constexpr float kPointerAxisScale = 0.1f;
  static constexpr int kMouseButtons = 3;

  explicit InputSystem(std::unique_ptr<InputBackend> backend);

  // The input system of the current engine, or null.
  static InputSystem* Current();

  void BeginFrame() override;

  InputBackend& backend() { return *backend_; }
  template <typename T>
  T* backendAs() {
    return dynamic_cast<T*>(backend_.get());
  }

  // The primary pointer: the one that owns the aim (no press of the UI's ever shows here).
  const PointerState& pointer() const { return ownership_.aim(); }
  const PointerOwnership& ownership() const { return ownership_; }
  // Mouse buttons 0 to 2; button 0 is the primary pointer, which touches drive too.
  ButtonState mouseButton(int button) const;
  ButtonState key(KeyCode key) const;
  // Every finger on the screen.
  const std::vector<Touch>& touches() const { return touches_; }
  // The fingers of the play area, in the order of touches(): none the UI owns, and none at all
  // while a panel is open. This is what Input's touches are.
  const std::vector<Touch>& playTouches() const { return playTouches_; }
  // The mouse wheel's turn during this frame, in notches (y > 0: away from the user).
  Vector2 scrollDelta() const { return scrollDelta_; }
  // "Mouse X", "Mouse Y": the primary pointer's movement while pressed, times
  // kPointerAxisScale. "Horizontal", "Vertical": -1, 0 or 1 from the arrow keys and WASD.
  // Any other name reads 0 and is logged once.
  float Axis(std::string_view name);

  // The events the back end delivered for the current frame, in order (a run record keeps them).
  const std::vector<InputEvent>& frameEvents() const { return events_; }

  // The engine frame (Time::frameCount) that last sampled input; the UI checks it ran first.
  uint64_t sampledFrame() const { return sampledFrame_; }

 private:
  struct Carried {
    InputEvent event;
    PointerOwner owner;  // its part in the pointers was applied when it arrived, giving this
  };

  // `carried`: the event waited from an earlier frame, its pointer part already applied.
  void Apply(const InputEvent& event, const PointerOwner* carried);
  // False when the finger's touch already changed phase this frame: the event waits a frame.
  bool ApplyTouch(const InputEvent& event, PointerOwner owner);
  void CollectPlayTouches();
  Touch* FindTouch(int finger);
  void ReleaseEverything();

  std::unique_ptr<InputBackend> backend_;
  PointerOwnership ownership_;
  std::array<ButtonState, kMouseButtons> mouse_{};  // [0] unused: button 0 is the pointer
  std::array<ButtonState, kKeyCodeCount> keys_{};
  std::vector<Touch> touches_;
  std::map<int, PointerOwner> touchOwners_;  // by finger, for the touches in touches_
  std::vector<Touch> playTouches_;
  std::vector<InputEvent> events_;
  std::vector<Carried> carried_;  // touch events that wait for the next frame
  std::set<int> settledFingers_;  // fingers whose touch began or ended during this frame
  std::set<std::string, std::less<>> unknownAxes_;
  uint64_t sampledFrame_ = 0;
  Vector2 scrollDelta_;
};

}  // namespace engine
