/*
 * Plays touch and mouse input through a whole input system and checks who gets each press: the UI,
 * the game's aim, or nobody. The fixture's tests queue events on a scripted backend, step the
 * world, then read both sides: the static Input calls for the game, ownership() for the UI. Then()
 * splits the queue into frames and a world step plays one, so step counts must match the script.
 * The last test sends raw SDL events instead.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerOwnership.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/input/SdlInputBackend.h"
#include "support/TestWorld.h"

namespace {

using engine::Input;
using engine::PointerOwnership;
using engine::Vector2;

// A UI that owns the left half of a 200-pixel-wide screen, and the whole of it while its panel
// is open.
class LeftHalfUi : public engine::PointerClaims {
 public:
  bool ClaimsPress(Vector2 pixel) override { return pixel.x < 100.0f; }
  bool PanelOpen() override { return panelOpen; }
  bool panelOpen = false;
};

class PointerOwnershipTest : public ::testing::Test {
 protected:
  PointerOwnershipTest() {
    auto backend = std::make_unique<engine::ScriptedInputBackend>();
    // Taken before the move on the next line empties backend; the object itself stays where it is,
    // so tests can go on scripting it.
    script = backend.get();
    input = world.engine().AddSystem(std::make_unique<engine::InputSystem>(std::move(backend)));
    PointerOwnership::SetClaims(&ui);
  }
  // The claims are registered through a static call, and ui is destroyed only after this body has
  // run, so the pointer is cleared while ui still exists.
  ~PointerOwnershipTest() override { PointerOwnership::SetClaims(nullptr); }

  static bool Aimed() { return Input::GetMouseButton(0); }
  int UiHeld() const {
    int held = 0;
    // A lifted pointer can still be listed with held false, so the flags are summed instead of
    // taking the list's size.
    for (const engine::UiPointer& p : input->ownership().ui()) held += p.state.button.held;
    return held;
  }

  testing_support::TestWorld world;
  engine::ScriptedInputBackend* script = nullptr;
  engine::InputSystem* input = nullptr;
  LeftHalfUi ui;
};

TEST_F(PointerOwnershipTest, APressOnTheUiIsTheUisUntilItLiftsWhereverItMoves) {
  script->TouchDown(0, {50, 50}).Then().TouchMove(0, {150, 50});
  world.Step(2);
  EXPECT_FALSE(Aimed()) << "dragged onto the play area, it is still the UI's";
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(UiHeld(), 1);
  // Finger 0 went from x 50 to x 150, so the UI sees 150 - 50 = 100 while the game's axis stays at
  // 0.
  EXPECT_FLOAT_EQ(input->ownership().ui().front().state.heldDelta.x, 100.0f);
  EXPECT_EQ(Input::touchCount(), 0) << "the game's touches leave out the UI's finger";
  EXPECT_EQ(input->touches().size(), 1u);

  script->TouchDown(1, {150, 80});  // the play area is free: this finger aims
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

  script->TouchUp(0).TouchUp(1);
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(input->ownership().ui().front().state.button.held);
  EXPECT_TRUE(input->ownership().ui().front().state.button.up);
}

TEST_F(PointerOwnershipTest, AFurtherFingerOnThePlayAreaBelongsToNobodyUntilItLifts) {
  script->TouchDown(0, {150, 50}).Then().TouchDown(1, {160, 60}).Then().TouchUp(0);
  world.Step(3);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  script->TouchMove(1, {190, 90}).Then().TouchUp(1);
  world.Step();
  EXPECT_FALSE(Aimed()) << "the aim is free, but finger 1 went down while it was taken";
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  world.Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // GetTouch takes an index, not a finger id: finger 1 is the one touch left, so it sits at index
  // 0.
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended) << "the spare modes see it";

  script->TouchDown(1, {150, 10});  // down again, on a free play area: it aims
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(PointerOwnershipTest, AnOpenPanelTakesTheAimWithoutAReleaseAndEveryNewPress) {
  script->Press({150, 50});
  world.Step();
  ASSERT_TRUE(Aimed());
  ui.panelOpen = true;
  script->MoveTo({180, 50});
  world.Step();
  EXPECT_FALSE(Aimed());
  EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "taken away, not let go: nothing is thrown";
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  // x 190 is outside the half that ClaimsPress takes, so it is PanelOpen that gives this press to
  // the UI.
  script->TouchDown(3, {190, 190});
  world.Step();
  EXPECT_EQ(UiHeld(), 1) << "a finger down beside the panel's elements is the panel's";
  EXPECT_EQ(Input::touchCount(), 0);

  ui.panelOpen = false;
  // Closing the panel before the button lifts does not hand the press back to the aim.
  script->Release();
  world.Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "the taken press lifts unheard";
  script->TouchUp(3).Then().Press({150, 50});
  world.Step(2);
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "with the panel closed the play area aims again";
}

// SDL's finger events, from any touch device (a touch screen, a browser's touches), and the
// mouse events SDL makes of a touch, go through the same owners.
TEST(PointerOwnershipSdlTest, FingersFromAnyTouchDeviceAimOneAtATime) {
  testing_support::TestWorld world;
  auto backend = std::make_unique<engine::SdlInputBackend>();
  engine::SdlInputBackend* sdl = backend.get();
  sdl->SetViewSize({200, 200}, {200, 200});
  world.engine().AddSystem(std::make_unique<engine::InputSystem>(std::move(backend)));
  auto finger = [sdl](Uint32 type, SDL_TouchID device, SDL_FingerID id, float x) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = 0.5f;
    sdl->HandleEvent(e);
  };
  auto mouse = [sdl](Uint32 type, Uint32 which) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    sdl->HandleEvent(e);
  };

  finger(SDL_FINGERDOWN, 7, 11, 0.5f);
  mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID);  // SDL's mouse twin of that touch
  world.Step();
  ASSERT_TRUE(Input::GetMouseButtonDown(0));
  // A finger is known by device and id together. Matched by id alone, the lift of finger 11 on
  // device 9 would end the aim that finger 11 on device 7 still holds.
  finger(SDL_FINGERDOWN, 9, 11, 0.8f);  // another device, the same finger number
  world.Step();
  finger(SDL_FINGERUP, 9, 11, 0.8f);
  mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID);
  world.Step();
  EXPECT_TRUE(Input::GetMouseButton(0)) << "the second finger's lift let go of the aim";
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  finger(SDL_FINGERUP, 7, 11, 0.5f);
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

}  // namespace
