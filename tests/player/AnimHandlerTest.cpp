/*
 * Checks the booleans that the player's animation driver sets on the Animator, and the states that
 * the controller reaches from them. Calls to the driver or typed keys change some flags at once
 * and others after a delay. The tests advance the world to just before and just after each delay
 * to pin down its length. They look at states some frames later, to leave time for the transition.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/CharacterRig.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "player/PlayerAnimHandler.h"
#include "support/TestWorld.h"

namespace {

using engine::Animator;
using game::PlayerAnimHandler;

// A rigged character playing the shipped cover-and-run controller through the driver.
class AnimHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* character = world.Create("Runner");
    engine::CharacterRigBuilder::Build(*character);
    animator = character->AddComponent<Animator>();
    // Set before the first step, so that the step already runs with the controller.
    animator->controllerName = "cover";
    driver = character->AddComponent<PlayerAnimHandler>();
    world.Step();
  }
  engine::ScriptedInputBackend& input() {
    return *engine::InputSystem::Current()->backendAs<engine::ScriptedInputBackend>();
  }
  bool On(const char* name) const { return animator->GetBool(name); }
  // One side means in cover and none means away from the wall; two would contradict each other.
  int WallSides() const { return (On("leftwall") ? 1 : 0) + (On("rightwall") ? 1 : 0); }

  testing_support::TestWorld world;
  Animator* animator = nullptr;
  PlayerAnimHandler* driver = nullptr;
};

TEST_F(AnimHandlerTest, StartFireAndHidingEachLeaveExactlyOneWallSide) {
  ASSERT_NE(animator->controller(), nullptr) << "the cover controller loads";
  EXPECT_EQ(PlayerAnimHandler::_instance(), driver);
  EXPECT_EQ(WallSides(), 1);
  for (const char* name : {"firing", "jumpoverwall", "running", "jumpdown", "landing", "falling"})
    EXPECT_FALSE(On(name)) << name;
  world.Step(20);
  EXPECT_TRUE(animator->IsInState(On("leftwall") ? "CoverLeft" : "CoverRight"));

  // Either side may come up on a call, so the loop gathers the sides seen over 40 calls and asks
  // for both only at the end.
  bool sawLeft = false, sawRight = false;
  for (int i = 0; i < 40; ++i) {
    if (i % 2) {
      driver->HideBywallFunc();
      EXPECT_FALSE(On("running"));
    } else {
      driver->FireFunc();
      EXPECT_TRUE(On("firing"));
    }
    EXPECT_EQ(WallSides(), 1);
    sawLeft |= On("leftwall");
    sawRight |= On("rightwall");
  }
  EXPECT_TRUE(sawLeft && sawRight) << "both sides come up";
}

TEST_F(AnimHandlerTest, KeyJJumpsOverTheWallRunsAtOnceAndLandsTheJumpASecondLater) {
  input().TypeKey(engine::KeyCode::J).Then();
  world.Step();
  EXPECT_EQ(WallSides(), 0);
  EXPECT_TRUE(On("jumpoverwall"));
  EXPECT_TRUE(On("running")) << "running is set at once";
  // 0.9 s and then 1.05 s after the key step, to either side of the one-second delay.
  world.Advance(0.9f);
  EXPECT_TRUE(On("jumpoverwall"));
  EXPECT_TRUE(animator->IsInState("JumpOverWall"));
  world.Advance(0.15f);
  EXPECT_FALSE(On("jumpoverwall"));
  world.Advance(0.5f);
  EXPECT_TRUE(animator->IsInState("Run"));

  input().TypeKey(engine::KeyCode::F).Then();
  world.Step();
  // Firing also brings the runner back to cover, so a wall side is set again.
  EXPECT_TRUE(On("firing"));
  EXPECT_EQ(WallSides(), 1);
}

TEST_F(AnimHandlerTest, TheSkySequenceFallsHalfASecondAfterTheJumpAndRunsASecondAfterLanding) {
  // Sets `running` first, so that the check below shows the jump clearing it.
  driver->RunFunc();
  driver->JumpDownInSkyFunc();
  EXPECT_FALSE(On("running"));
  EXPECT_TRUE(On("jumpdown"));
  // The flag must still be off at 0.45 s and on at 0.55 s.
  world.Advance(0.45f);
  EXPECT_FALSE(On("falling"));
  EXPECT_TRUE(animator->IsInState("JumpDown"));
  world.Advance(0.1f);
  EXPECT_TRUE(On("falling"));
  EXPECT_FALSE(On("jumpdown"));
  world.Advance(0.3f);
  EXPECT_TRUE(animator->IsInState("Fall"));

  driver->LandingFunc();
  EXPECT_FALSE(On("falling"));
  EXPECT_TRUE(On("landing"));
  // The same kind of bracket around one second: 0.95 s and then 1.05 s.
  world.Advance(0.95f);
  EXPECT_FALSE(On("running"));
  world.Advance(0.1f);
  EXPECT_TRUE(On("running"));
  EXPECT_FALSE(On("landing"));
  world.Advance(0.5f);
  EXPECT_TRUE(animator->IsInState("Run"));
}

}  // namespace
