/*
 * Translates SDL events into InputEvents and queues them until the next Poll. HandleEvent drops
 * what is not wanted, converts positions to drawable pixels and appends to pending_ in order of
 * arrival. Mouse positions come in window units and finger positions as fractions of the window,
 * so each has its own conversion. fingers_ gives every SDL finger a small id from its touch down
 * until it lifts or the window loses focus.
 */
#include "platform/input/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

using Type = InputEvent::Type;

// The ranges rely on KeyCode listing A to Z, Alpha0 to Alpha9 and F1 to F12 without gaps, in SDL's
// order: SDLK_c is 2 past SDLK_a, which gives KeyCode::C. A new key placed inside one of these
// runs would shift the results.
KeyCode FromSdlKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // a phone's back button
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

// SDL numbers the middle button before the right one, so the value cannot simply be reduced by
// one. Other buttons give -1, which HandleEvent turns away.
int FromSdlButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

void SdlInputBackend::SetViewSize(Vector2 windowSize, Vector2 drawableSize) {
  windowSize_ = windowSize;
  drawableSize_ = drawableSize;
}

void SdlInputBackend::RefreshViewSize() {
  if (!window_) return;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  // If any size is zero the last good sizes stay in use, so the scale never comes from an empty
  // window.
  if (w > 0 && h > 0 && pw > 0 && ph > 0)
    SetViewSize({static_cast<float>(w), static_cast<float>(h)},
                {static_cast<float>(pw), static_cast<float>(ph)});
}

// The centre of the pixel under window point (x, y), flipped to a bottom-left origin.
Vector2 SdlInputBackend::FromWindow(float x, float y) const {
  const float sx = windowSize_.x > 0 ? drawableSize_.x / windowSize_.x : 1.0f;
  const float sy = windowSize_.y > 0 ? drawableSize_.y / windowSize_.y : 1.0f;
  // With a 540 x 960 window on 1080 x 1920 pixels the scale is 2: window point (10, 0) becomes
  // (21, 1919), in the top row.
  return {(x + 0.5f) * sx, drawableSize_.y - (y + 0.5f) * sy};
}

// SDL measures y from the top, from 0 to 1, hence the flip: y 0.25 on a height of 960 gives 720.
Vector2 SdlInputBackend::FromNormalised(float x, float y) const {
  return {x * drawableSize_.x, (1.0f - y) * drawableSize_.y};
}

// With create false an unknown finger gives -1 and nothing is stored.
int SdlInputBackend::FingerFor(int64_t touch, int64_t finger, bool create) {
  auto key = std::make_pair(touch, finger);
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The smallest id no finger holds, as phones number their touches.
  int id = 0;
  // Ids are reused: with 0 and 2 taken, a new finger gets 1.
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [id](const auto& entry) { return entry.second == id; }))
    ++id;
  fingers_[key] = id;
  return id;
}

void SdlInputBackend::ReleaseFinger(int64_t touch, int64_t finger) {
  fingers_.erase({touch, finger});
}

bool SdlInputBackend::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      const int button = FromSdlButton(event.button.button);
      if (button < 0) return false;
      // The sizes are read again before each conversion, so a resized window or a changed pixel
      // scale counts from this event on.
      RefreshViewSize();
      pending_.push_back(InputEvent::Mouse(
          event.type == SDL_MOUSEBUTTONDOWN ? Type::MouseDown : Type::MouseUp,
          FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
          button));
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      RefreshViewSize();
      pending_.push_back(InputEvent::Mouse(
          Type::MouseMove,
          FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      // Only a finger going down may get an id. Motion or a lift from a finger that is not in the
      // map, for instance after focus was lost, is dropped.
      const int id = FingerFor(f.touchId, f.fingerId, event.type == SDL_FINGERDOWN);
      if (id < 0) return false;
      RefreshViewSize();
      const Type type = event.type == SDL_FINGERDOWN ? Type::TouchDown
                        : event.type == SDL_FINGERUP ? Type::TouchUp
                                                     : Type::TouchMove;
      pending_.push_back(InputEvent::Finger(type, id, FromNormalised(f.x, f.y)));
      // The queued event already carries the id, so it can be freed. Another finger may take the
      // same id within the frame; InputSystem then holds back its touch until the next frame,
      // because that id has just ended.
      if (event.type == SDL_FINGERUP) ReleaseFinger(f.touchId, f.fingerId);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Taken but not queued: InputSystem would report each repeat as a fresh press.
      if (event.key.repeat) return true;
      const KeyCode key = FromSdlKey(event.key.keysym.sym);
      if (key == KeyCode::None) return false;
      pending_.push_back(
          InputEvent::Key(event.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp, key));
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // With flipped scrolling SDL reports both axes negated. Multiplying by -1 restores the
      // wheel's real direction.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputEvent wheel;
      wheel.type = Type::Wheel;
      wheel.position = {static_cast<float>(event.wheel.x) * flip,
                        static_cast<float>(event.wheel.y) * flip};
      pending_.push_back(wheel);
      return true;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
      // Keys and fingers let go while the window was away would otherwise stay held.
      fingers_.clear();
      // Queued behind the earlier events, so a press made just before the focus was lost still
      // shows its down edge before it is let go.
      pending_.push_back(InputEvent{Type::ReleaseAll, {}, 0, 0, KeyCode::None});
      return true;
    default:
      return false;
  }
}

// Adds to whatever out already holds. Clearing the queue afterwards makes sure an event is
// delivered in one frame only.
void SdlInputBackend::Poll(std::vector<InputEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace engine
