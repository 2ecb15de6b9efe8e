#pragma once

#include <deque>
#include <map>
#include <vector>

#include "platform/input/InputBackend.h"

namespace engine {

// Input written by a test or the autoplay bot, frame by frame. Events go into the frame being
// scripted: at first the next frame to start; Then() moves the script on to later frames. Each
// frame delivers its events in the order they were written, so a press and a release in the
// same scripted frame are a press and release within one frame.
//
//   input.Press({100, 200}).DragTo({300, 200}, 4).Then().Release();  // 6 frames
class ScriptedInputBackend final : public InputBackend {
 public:
  void Poll(std::vector<InputEvent>& out) override;

  // The primary pointer, as mouse button 0.
  ScriptedInputBackend& Press(Vector2 position);
  ScriptedInputBackend& MoveTo(Vector2 position);
  // Lets go where the pointer is.
  ScriptedInputBackend& Release();
  // Press and release at `position` in the frame being scripted.
  ScriptedInputBackend& Tap(Vector2 position);
  // Moves in a straight line from where the pointer is to `to`, one step in each of the next
  // `frames` frames; the script is left at the frame of the last step.
  ScriptedInputBackend& DragTo(Vector2 to, int frames);
  ScriptedInputBackend& MouseButtonDown(int button);
  ScriptedInputBackend& MouseButtonUp(int button);

  // Fingers, by the small id they report as Touch::fingerId.
  ScriptedInputBackend& TouchDown(int finger, Vector2 position);
  ScriptedInputBackend& TouchMove(int finger, Vector2 position);
  ScriptedInputBackend& TouchUp(int finger);
  ScriptedInputBackend& TouchCancel(int finger);

  // Turns the mouse wheel by `notches` (> 0: away from the user).
  ScriptedInputBackend& Scroll(float notches);

  ScriptedInputBackend& KeyDown(KeyCode key);
  ScriptedInputBackend& KeyUp(KeyCode key);
  // Down and up in the frame being scripted.
  ScriptedInputBackend& TypeKey(KeyCode key);

  ScriptedInputBackend& Push(const InputEvent& event);
  // Later events land `frames` frames after the frame being scripted.
  ScriptedInputBackend& Then(int frames = 1);

  // Frames still to deliver (including empty ones skipped over by Then()).
  size_t framesQueued() const { return frames_.size(); }
  bool Idle() const { return frames_.empty(); }
  // Drops everything not delivered yet.
  void Clear();

 private:
  std::deque<std::vector<InputEvent>> frames_;
  size_t cursor_ = 0;  // index in frames_ of the frame being scripted
  Vector2 pointer_;    // where the script last put the pointer
  std::map<int, Vector2> fingers_;
};

}  // namespace engine
