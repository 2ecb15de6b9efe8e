/*
 * Plays back input queued ahead of time as one event list per frame. The calls that write events
 * end in Push, which adds to the frame at cursor_, and they return the object so that a script can
 * be chained. Poll hands over the front frame and shifts cursor_ along with the queue. pointer_
 * and fingers_ hold the last scripted positions, which lets releases be written without one.
 */
#include "platform/input/ScriptedInputBackend.h"

#include <algorithm>

namespace engine {

using Type = InputEvent::Type;

void ScriptedInputBackend::Poll(std::vector<InputEvent>& out) {
  if (frames_.empty()) return;
  out.insert(out.end(), frames_.front().begin(), frames_.front().end());
  frames_.pop_front();
  // Indexes count from the front, so removing a frame moves the scripted one down too: index 2
  // becomes 1. At 0 it stays, and later events go into the next frame to be polled.
  if (cursor_ > 0) --cursor_;
}

ScriptedInputBackend& ScriptedInputBackend::Push(const InputEvent& event) {
  if (frames_.size() <= cursor_) frames_.resize(cursor_ + 1);
  frames_[cursor_].push_back(event);
  return *this;
}

ScriptedInputBackend& ScriptedInputBackend::Then(int frames) {
  // A negative count moves nothing. From index 0, Then(2) makes frames 0 to 2 exist, and an empty
  // one still uses up a Poll.
  cursor_ += static_cast<size_t>(std::max(frames, 0));
  if (frames_.size() <= cursor_) frames_.resize(cursor_ + 1);
  return *this;
}

// The remembered pointer and finger positions are kept, so a Release() after this still uses the
// last position.
void ScriptedInputBackend::Clear() {
  frames_.clear();
  cursor_ = 0;
}

ScriptedInputBackend& ScriptedInputBackend::Press(Vector2 position) {
  pointer_ = position;
  return Push(InputEvent::Mouse(Type::MouseDown, position, 0));
}

ScriptedInputBackend& ScriptedInputBackend::MoveTo(Vector2 position) {
  pointer_ = position;
  return Push(InputEvent::Mouse(Type::MouseMove, position));
}

ScriptedInputBackend& ScriptedInputBackend::Release() {
  return Push(InputEvent::Mouse(Type::MouseUp, pointer_, 0));
}

ScriptedInputBackend& ScriptedInputBackend::Scroll(float notches) {
  InputEvent e;
  e.type = Type::Wheel;
  e.position = {0.0f, notches};
  return Push(e);
}

ScriptedInputBackend& ScriptedInputBackend::Tap(Vector2 position) {
  return Press(position).Release();
}

ScriptedInputBackend& ScriptedInputBackend::DragTo(Vector2 to, int frames) {
  // Copied because each MoveTo changes pointer_. From x 100 to 300 in 4 frames the steps are 150,
  // 200, 250 and 300; with frames at 0 or below nothing is written.
  const Vector2 from = pointer_;
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    Then().MoveTo(from + (to - from) * t);
  }
  return *this;
}

ScriptedInputBackend& ScriptedInputBackend::MouseButtonDown(int button) {
  return Push(InputEvent::Mouse(Type::MouseDown, pointer_, button));
}

ScriptedInputBackend& ScriptedInputBackend::MouseButtonUp(int button) {
  return Push(InputEvent::Mouse(Type::MouseUp, pointer_, button));
}

ScriptedInputBackend& ScriptedInputBackend::TouchDown(int finger, Vector2 position) {
  fingers_[finger] = position;
  return Push(InputEvent::Finger(Type::TouchDown, finger, position));
}

ScriptedInputBackend& ScriptedInputBackend::TouchMove(int finger, Vector2 position) {
  fingers_[finger] = position;
  return Push(InputEvent::Finger(Type::TouchMove, finger, position));
}

ScriptedInputBackend& ScriptedInputBackend::TouchUp(int finger) {
  // operator[] adds a default position for a finger that the script has not placed before.
  return Push(InputEvent::Finger(Type::TouchUp, finger, fingers_[finger]));
}

ScriptedInputBackend& ScriptedInputBackend::TouchCancel(int finger) {
  return Push(InputEvent::Finger(Type::TouchCancel, finger, fingers_[finger]));
}

ScriptedInputBackend& ScriptedInputBackend::KeyDown(KeyCode key) {
  return Push(InputEvent::Key(Type::KeyDown, key));
}

ScriptedInputBackend& ScriptedInputBackend::KeyUp(KeyCode key) {
  return Push(InputEvent::Key(Type::KeyUp, key));
}

ScriptedInputBackend& ScriptedInputBackend::TypeKey(KeyCode key) {
  return KeyDown(key).KeyUp(key);
}

}  // namespace engine
