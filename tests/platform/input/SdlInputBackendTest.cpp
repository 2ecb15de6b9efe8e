/*
 * Hands hand-built SDL events to the backend one by one and checks the engine events it makes of
 * them. HandleEvent translates and queues, and its result tells whether the event was used; Poll
 * then empties the queue, so a test reads a whole batch in arrival order. The tests open no
 * window, because the backend is told its view sizes directly.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/SdlInputBackend.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;
using engine::Vector2;
using Type = InputEvent::Type;

// SDL_Event is a union, so only the member that belongs to `type` may be filled in. It is zeroed
// first so that fields left unset read as 0.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  // All fingers share one touch device here, which leaves the finger id as the only thing that
  // tells them apart.
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

class SdlInputBackendTest : public ::testing::Test {
 protected:
  // A 540 x 960 window on a display with two pixels per window unit.
  SdlInputBackendTest() { backend.SetViewSize({540, 960}, {1080, 1920}); }

  // Starts from an empty vector, so what it returns was delivered by this very call.
  std::vector<InputEvent> Poll() {
    std::vector<InputEvent> out;
    backend.Poll(out);
    return out;
  }

  engine::SdlInputBackend backend;
};

TEST_F(SdlInputBackendTest, MousePositionsBecomeDrawablePixelsFromTheBottomLeft) {
  EXPECT_TRUE(backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 539;
  motion.motion.y = 0;
  EXPECT_TRUE(backend.HandleEvent(motion));
  EXPECT_TRUE(backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 0, 959, SDL_BUTTON_RIGHT)));
  const auto events = Poll();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, Type::MouseDown);
  EXPECT_EQ(events[0].button, 0);
  // x = (10 + 0.5) * 2 = 21 and y = (960 - 20 - 0.5) * 2 = 1879. The y axis is flipped because SDL
  // counts from the top, and the half keeps the point inside the window unit rather than on its
  // edge.
  EXPECT_EQ(events[0].position, (Vector2{21, 1879}));  // the centre of the pixel pair
  EXPECT_EQ(events[1].type, Type::MouseMove);
  EXPECT_EQ(events[1].position, (Vector2{1079, 1919}));
  EXPECT_EQ(events[2].type, Type::MouseUp);
  // SDL numbers the left button 1 and the right one 3; the engine's numbers are 0 and 1, so a
  // plain subtraction would not do.
  EXPECT_EQ(events[2].button, 1);
  EXPECT_EQ(events[2].position, (Vector2{1, 1}));
  EXPECT_TRUE(Poll().empty());  // each event is delivered once
}

TEST_F(SdlInputBackendTest, MouseEventsMadeFromTouchesAreDropped) {
  // SDL marks the mouse events it derives from touches with SDL_TOUCH_MOUSEID. Letting them
  // through would report one tap twice, as a finger and as a mouse.
  EXPECT_FALSE(backend.HandleEvent(
      MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
  EXPECT_TRUE(Poll().empty());
}

TEST_F(SdlInputBackendTest, FingersGetSmallReusedIdsAndPixelPositions) {
  backend.HandleEvent(Finger(SDL_FINGERDOWN, 900001, 0.25f, 0.75f));
  backend.HandleEvent(Finger(SDL_FINGERDOWN, 900002, 0.5f, 0.5f));
  backend.HandleEvent(Finger(SDL_FINGERUP, 900001, 0.25f, 0.75f));
  backend.HandleEvent(Finger(SDL_FINGERDOWN, 900003, 1.0f, 0.0f));
  backend.HandleEvent(Finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f));  // never went down
  const auto events = Poll();
  // Five calls give four events, as the motion of an unknown finger adds nothing.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].type, Type::TouchDown);
  EXPECT_EQ(events[0].finger, 0);
  // Finger positions come as fractions of the window: 0.25 * 1080 = 270 and (1 - 0.75) * 1920 =
  // 480. No half unit is added, so the top right corner below maps to exactly (1080, 1920).
  EXPECT_EQ(events[0].position, (Vector2{270, 480}));
  EXPECT_EQ(events[1].finger, 1);
  EXPECT_EQ(events[2].type, Type::TouchUp);
  EXPECT_EQ(events[2].finger, 0);
  EXPECT_EQ(events[3].finger, 0);  // the lifted finger's id is free again
  EXPECT_EQ(events[3].position, (Vector2{1080, 1920}));
}

TEST_F(SdlInputBackendTest, KeysMapWithoutRepeats) {
  backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_p));
  backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_p, 1));
  backend.HandleEvent(Key(SDL_KEYUP, SDLK_p));
  backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_AC_BACK));
  backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_SPACE));
  backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_5));
  EXPECT_FALSE(backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_CAPSLOCK)));
  const auto events = Poll();
  // Of the seven key events the repeat and the unmapped Caps Lock are dropped. A repeat let
  // through would look like a second press.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].key, KeyCode::P);
  EXPECT_EQ(events[1].type, Type::KeyUp);
  EXPECT_EQ(events[2].key, KeyCode::Escape);  // a phone's back button
  EXPECT_EQ(events[3].key, KeyCode::Space);
  EXPECT_EQ(events[4].key, KeyCode::Alpha5);
}

TEST_F(SdlInputBackendTest, LosingFocusLetsGo) {
  backend.HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_TRUE(backend.HandleEvent(focus));
  backend.HandleEvent(Finger(SDL_FINGERUP, 42, 0.5f, 0.5f));  // its lift never arrives as such
  const auto events = Poll();
  // Losing focus also forgets which fingers were down, so the later lift matches no finger and
  // adds no TouchUp after the ReleaseAll.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].type, Type::ReleaseAll);
}

}  // namespace
