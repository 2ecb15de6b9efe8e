/*
 * Turns the back end's event list into the state the game reads for one frame. BeginFrame clears
 * what lasted a single frame, replays touch events held over from earlier, then applies the newly
 * polled ones. Mouse button 0 and fingers go through PointerOwnership, which decides whom each
 * press belongs to, while other buttons, keys and the wheel are stored here directly. Touches are
 * kept in a second, slower form: a finger whose touch began or ended this frame has its further
 * events queued in carried_.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

void ClearEdges(ButtonState& state) {
  state.down = false;
  state.up = false;
}

// Leaves `up` alone, so a release followed by a press in one frame shows both edges.
void Press(ButtonState& state) {
  state.down = true;
  state.held = true;
}

void Release(ButtonState& state) {
  // Without this check ReleaseEverything, which runs over every button and key, would report a
  // release for ones that were not held.
  if (!state.held) return;
  state.held = false;
  state.up = true;
}

// Opposite directions cancel out: LeftArrow with D gives -1 + 1 = 0. Holding both keys of one
// direction still counts once, so LeftArrow with A gives -1.
float KeyAxis(const std::array<ButtonState, kKeyCodeCount>& keys, KeyCode negative,
              KeyCode negativeAlt, KeyCode positive, KeyCode positiveAlt) {
  auto held = [&keys](KeyCode k) { return keys[static_cast<size_t>(k)].held; };
  float value = 0.0f;
  if (held(negative) || held(negativeAlt)) value -= 1.0f;
  if (held(positive) || held(positiveAlt)) value += 1.0f;
  return value;
}

}  // namespace

InputSystem::InputSystem(std::unique_ptr<InputBackend> backend) : backend_(std::move(backend)) {}

InputSystem* InputSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<InputSystem>() : nullptr;
}

ButtonState InputSystem::mouseButton(int button) const {
  // Button 0 is read from the aim, not from mouse_[0], which Apply leaves untouched.
  if (button == 0) return ownership_.aim().button;
  if (button < 0 || button >= kMouseButtons) return {};
  return mouse_[static_cast<size_t>(button)];
}

ButtonState InputSystem::key(KeyCode key) const {
  const auto index = static_cast<size_t>(key);
  return index < keys_.size() ? keys_[index] : ButtonState{};
}

float InputSystem::Axis(std::string_view name) {
  if (name == "Mouse X") return pointer().heldDelta.x * kPointerAxisScale;
  if (name == "Mouse Y") return pointer().heldDelta.y * kPointerAxisScale;
  if (name == "Horizontal")
    return KeyAxis(keys_, KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
  if (name == "Vertical")
    return KeyAxis(keys_, KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
  // insert reports true only for a name not yet in the set, so polling an unknown axis every frame
  // logs one line.
  if (unknownAxes_.insert(std::string(name)).second)
    Log::Write("Input axis '" + std::string(name) + "' is not set up; it reads 0.");
  return 0.0f;
}

void InputSystem::BeginFrame() {
  sampledFrame_ = Time::frameCount();
  ownership_.BeginFrame();
  scrollDelta_ = {};
  for (auto& state : mouse_) ClearEdges(state);
  for (auto& state : keys_) ClearEdges(state);
  // Lifted touches stayed listed for the frame that reported them and go now. This has to precede
  // the carried events: a waiting TouchDown of the same finger would otherwise find the old entry
  // and be dropped as a duplicate.
  std::erase_if(touches_, [this](const Touch& t) {
    const bool gone = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (gone) touchOwners_.erase(t.fingerId);
    return gone;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  settledFingers_.clear();

  // Swapped out first because Apply may queue an event again while this loop runs. A finger that
  // goes down, up and down in frame 1 shows Began in frame 1 and Ended in frame 2; the second down
  // waits twice and shows Began in frame 3. Carried events run before the new poll so each
  // finger's events stay in order.
  std::vector<Carried> carried;
  carried.swap(carried_);
  for (const Carried& c : carried) Apply(c.event, &c.owner);
  events_.clear();
  backend_->Poll(events_);
  for (const InputEvent& event : events_) Apply(event, nullptr);
  // Refreshes the panel state that CollectPlayTouches tests, so it must come first.
  ownership_.EndEvents();
  CollectPlayTouches();
}

void InputSystem::CollectPlayTouches() {
  playTouches_.clear();
  if (ownership_.panelOpen()) return;
  // Fingers owned by Nobody are listed too; only the UI's are left out.
  for (const Touch& t : touches_)
    if (auto owner = touchOwners_.find(t.fingerId);
        owner == touchOwners_.end() || owner->second != PointerOwner::Ui)
      playTouches_.push_back(t);
}

void InputSystem::Apply(const InputEvent& event, const PointerOwner* carried) {
  using Type = InputEvent::Type;
  constexpr int kMouse = PointerOwnership::kMouse;
  switch (event.type) {
    case Type::MouseDown:
      if (event.button == 0) {
        ownership_.Down(kMouse, event.position);
      } else if (event.button > 0 && event.button < kMouseButtons) {
        Press(mouse_[static_cast<size_t>(event.button)]);
      }
      return;
    case Type::MouseUp:
      if (event.button == 0) {
        ownership_.Up(kMouse, event.position);
      } else if (event.button > 0 && event.button < kMouseButtons) {
        Release(mouse_[static_cast<size_t>(event.button)]);
      }
      return;
    case Type::MouseMove:
      ownership_.Move(kMouse, event.position);
      return;
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp:
    case Type::TouchCancel: {
      PointerOwner owner = PointerOwner::Nobody;
      // Ownership already handled this event in the frame it arrived, so the aim is not delayed by
      // a waiting touch. Passing it on again would count its press, movement or release twice.
      if (carried) {
        owner = *carried;
      } else if (event.type == Type::TouchDown) {
        owner = ownership_.Down(event.finger, event.position);
      } else if (event.type == Type::TouchMove) {
        ownership_.Move(event.finger, event.position);
      } else {
        ownership_.Up(event.finger, event.position);
      }
      if (!ApplyTouch(event, owner)) carried_.push_back({event, owner});
      return;
    }
    case Type::KeyDown:
      // The slot of KeyCode::None is never pressed, so it always reads as released.
      if (event.key != KeyCode::None) Press(keys_[static_cast<size_t>(event.key)]);
      return;
    case Type::KeyUp:
      if (event.key != KeyCode::None) Release(keys_[static_cast<size_t>(event.key)]);
      return;
    case Type::Wheel:
      // Several wheel events in one frame add up.
      scrollDelta_ += event.position;
      return;
    case Type::ReleaseAll:
      ReleaseEverything();
      return;
  }
}

Touch* InputSystem::FindTouch(int finger) {
  for (Touch& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

bool InputSystem::ApplyTouch(const InputEvent& event, PointerOwner owner) {
  using Type = InputEvent::Type;
  // Once a finger's touch began or ended in this frame, what follows waits for the next one, so
  // every phase is seen once.
  if (settledFingers_.count(event.finger)) return false;
  Touch* touch = FindTouch(event.finger);
  if (event.type == Type::TouchDown) {
    if (touch) return true;  // already down: nothing new
    Touch fresh;
    fresh.fingerId = event.finger;
    fresh.phase = TouchPhase::Began;
    fresh.position = event.position;
    touches_.push_back(fresh);
    // The owner is stored only when the touch begins; for later events ApplyTouch ignores the
    // `owner` argument.
    touchOwners_[event.finger] = owner;
    settledFingers_.insert(event.finger);
    return true;
  }
  if (!touch) return true;  // a finger we never saw go down
  // Sums all movement of the frame: from x 100 to 110 and then 125 gives 10 + 15 = 25. The old
  // position is needed for the difference, so it is overwritten afterwards.
  touch->deltaPosition += event.position - touch->position;
  touch->position = event.position;
  if (event.type == Type::TouchMove) {
    if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
  } else {
    touch->phase = event.type == Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
    settledFingers_.insert(event.finger);
  }
  return true;
}

// Buttons and keys show a release, while touches show Canceled rather than Ended. Marking those
// fingers as settled makes their later events in this frame wait, so the cancel stays visible
// until the next BeginFrame.
void InputSystem::ReleaseEverything() {
  ownership_.ReleaseAll();
  for (auto& state : mouse_) Release(state);
  for (auto& state : keys_) Release(state);
  for (Touch& t : touches_) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Canceled;
    settledFingers_.insert(t.fingerId);
  }
}

}  // namespace engine
