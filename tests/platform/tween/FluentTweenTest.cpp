/*
 * Exercises the chained tween calls on a simulated world. A Do... call starts a tween, the Set...
 * calls adjust it before time moves on, and the fixture's clock then steps the world to given
 * moments where transforms or captured values are compared. The cases cover turning and blending,
 * accessor fades, delays, loops, killing, linking to a component and unscaled time. Times passed
 * to AdvanceTo are absolute within a test, not increments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WorldClock.h"
#include "platform/core/Objects.h"
#include "platform/tween/FluentTween.h"
#include "platform/tween/TweenRunner.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class FluentTweenTest : public ::testing::Test {
 protected:
  void AdvanceTo(float seconds) { clock.AdvanceTo(seconds); }
  float AngleTo(const Quaternion& expected) const {
    return Quaternion::Angle(axe->transform()->rotation(), expected);
  }

  // Declared first because the initialisers of axe and clock use it, and members are initialised
  // in declaration order.
  TestWorld world;
  GameObject* axe = world.Create("Axe");
  WorldClock clock{world};
};

TEST_F(FluentTweenTest, RotateTurnsToWorldAnglesTheShortWayWithItsEase) {
  // A start of 10 degrees makes the direction matter: 300 is the same heading as -60, so the short
  // turn is -70 degrees and its middle is 10 - 35 = -25.
  axe->transform()->SetEulerAngles({0, 10, 0});
  DoRotate(*axe->transform(), {0, 300, 0}, 0.2f).SetEase(EaseType::InOutSine);
  AdvanceTo(0.1f);
  // Half way with in-out sine is half the turn: 10 -> -60 the short way.
  EXPECT_LT(AngleTo(Quaternion::Euler(0, -25, 0)), 0.05f);
  AdvanceTo(0.2f);
  EXPECT_LT(AngleTo(Quaternion::Euler(0, 300, 0)), 0.05f);
}

TEST_F(FluentTweenTest, ABlendableLocalRotationAddsToARunningRotate) {
  // The rotate's target, kept apart so that the expected pose can be written as aimed * extra. The
  // extra turn stands on the right because it is applied in the object's local space.
  const Quaternion aimed = Quaternion::Euler(-90, -90, 0);
  DoRotate(*axe->transform(), {-90, -90, 0}, 0.2f).SetEase(EaseType::InOutSine);
  DoBlendableLocalRotateBy(*axe->transform(), {90, 0, 0}, 0.5f).SetEase(EaseType::Linear);
  AdvanceTo(0.2f);
  // The rotate is done; the local turn has done 0.2 of its 0.5 s on top of it.
  EXPECT_LT(AngleTo(aimed * Quaternion::Euler(36, 0, 0)), 0.05f);
  // By now the blendable turn has added its full 90 degrees, although the rotate ended 0.3 s
  // earlier. Had either tween written an absolute rotation, the other's share would be lost.
  AdvanceTo(0.5f);
  EXPECT_LT(AngleTo(aimed * Quaternion::Euler(90, 0, 0)), 0.05f);
}

TEST_F(FluentTweenTest, BlendableRotationsAddUp) {
  DoBlendableLocalRotateBy(*axe->transform(), {0, 90, 0}, 1.0f);
  // The shorter turn ends at 0.5 s, in the middle of the longer one. OutBack overshoots on the way
  // but ends at exactly 1, so the total is 90 + 45 = 135 degrees.
  DoBlendableLocalRotateBy(*axe->transform(), {0, 45, 0}, 0.5f).SetEase(EaseType::OutBack);
  AdvanceTo(1.0f);
  EXPECT_LT(AngleTo(Quaternion::Euler(0, 135, 0)), 0.05f);
}

TEST_F(FluentTweenTest, FadeTakesTheAlphaThroughItsAccessors) {
  float alpha = 1.0f;
  DoFade([&alpha] { return alpha; }, [&alpha](float a) { alpha = a; }, 0.0f, 0.2f)
      .SetEase(EaseType::Linear);
  AdvanceTo(0.1f);
  EXPECT_NEAR(alpha, 0.5f, 1e-4f);
  AdvanceTo(0.2f);
  // Compared exactly, since the last write has to be the target itself and not a value close to
  // it.
  EXPECT_EQ(alpha, 0.0f);
}

class HidesAtOnce : public Behaviour {
  ENGINE_COMPONENT(HidesAtOnce)
  float alpha = 1.0f;
  void Start() override {
    // With a duration of zero there is no progress to divide by, so the fade must go straight to
    // its end value. It is started from Start, inside the same world step that has to show the
    // result.
    DoFade([this] { return alpha; }, [this](float a) { alpha = a; }, 0.0f, 0.0f).SetLink(this);
  }
};

TEST_F(FluentTweenTest, AFadeOverNoTimeLandsInTheFrameItStarts) {
  auto* reticle = world.Create("Reticle")->AddComponent<HidesAtOnce>();
  world.Step();
  EXPECT_EQ(reticle->alpha, 0.0f);
}

TEST_F(FluentTweenTest, FloatTweenWaitsItsDelayAndReportsEachValue) {
  std::vector<float> values;
  int completions = 0;
  DoFloat(0.0f, 5.0f, 0.5f, [&values](float v) { values.push_back(v); })
      .SetDelay(1.0f)
      .SetEase(EaseType::Linear)
      .OnComplete([&completions] { ++completions; });
  // Just short of the 1 s delay. The callback must not run at all while waiting, not even with the
  // starting value.
  AdvanceTo(0.95f);
  EXPECT_TRUE(values.empty());
  // 0.25 s after the delay is half of the 0.5 s duration, hence half of 5.
  AdvanceTo(1.25f);
  ASSERT_FALSE(values.empty());
  EXPECT_NEAR(values.back(), 2.5f, 1e-3f);
  // Well past the end at 1.5 s, so a second completion would show in the count.
  AdvanceTo(3.0f);
  EXPECT_FLOAT_EQ(values.back(), 5.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(FluentTweenTest, LoopsRunTheirLegsThenComplete) {
  // A ping-pong leg reverses the one before: three legs go out, back and out to end at 10, while
  // two end back at 0. Loop restarts from the beginning, so its second leg ends at 10 again.
  const struct {
    int loops;
    LoopType type;
    float endX;
  } cases[] = {
      {3, LoopType::PingPong, 10.0f},
      {2, LoopType::PingPong, 0.0f},
      {2, LoopType::Loop, 10.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loops);
    // A world of its own keeps the tweens and elapsed time of one case out of the next.
    TestWorld caseWorld;
    GameObject* mover = caseWorld.Create("Mover");
    int completions = 0;
    TweenHandle handle = DoMove(*mover->transform(), {10, 0, 0}, 1.0f)
                             .SetLoops(c.loops, c.type)
                             .OnComplete([&completions] { ++completions; });
    // Stops in the middle of the last leg, where the tween must still be alive. The next advance
    // goes half a second beyond the end.
    caseWorld.Advance(c.loops - 0.5f);
    EXPECT_TRUE(handle.IsActive());
    caseWorld.Advance(1.0f);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_NEAR(mover->transform()->position().x, c.endX, 1e-4f);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(FluentTweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
  int completions = 0;
  auto count = [&completions] { ++completions; };
  GameObject* other = world.Create("Other");
  TweenHandle plain = DoMove(*axe->transform(), {10, 0, 0}, 1.0f).SetEase(EaseType::Linear);
  // -1 loops without end, so this tween completes only because Kill(true) forces it. The jump goes
  // to the end of the leg in progress, y = 10, and runs OnComplete.
  TweenHandle completed = DoMove(*other->transform(), {0, 10, 0}, 1.0f)
                              .SetLoops(-1, LoopType::PingPong)
                              .OnComplete(count);
  AdvanceTo(0.5f);
  plain.Kill();
  completed.Kill(true);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(other->transform()->position().y, 10.0f, 1e-4f);
  AdvanceTo(1.0f);
  // The plain Kill at 0.5 s left the object halfway, and another half second must not move it.
  EXPECT_NEAR(axe->transform()->position().x, 5.0f, 1e-3f);
  EXPECT_FALSE(plain.IsActive());
  completed.Kill(true);  // a handle of an ended tween does nothing
  EXPECT_EQ(completions, 1);
}

class CameraAim : public Behaviour {
  ENGINE_COMPONENT(CameraAim)
  float offset = 0.0f;
};

TEST_F(FluentTweenTest, ALinkedTweenEndsSilentlyWithItsObject) {
  auto* aim = world.Create("Aim")->AddComponent<CameraAim>();
  int completions = 0;
  // The setter holds a raw pointer to the component, so the tween must end with it. SetLink
  // provides that; without it the callback would go on using aim after Destroy.
  DoFloat(0.0f, 3.0f, 1.0f, [aim](float v) { aim->offset = v; })
      .SetLink(aim)
      .OnComplete([&completions] { ++completions; });
  AdvanceTo(0.5f);
  Destroy(aim->gameObject());
  AdvanceTo(2.0f);
  EXPECT_EQ(completions, 0);
  // An empty runner shows that the tween was removed and not merely left idle.
  EXPECT_EQ(TweenRunner::Of(world.engine()).activeCount(), 0u);
}

TEST_F(FluentTweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
  float scaled = 0.0f, unscaled = 0.0f;
  DoFloat(0, 1, 1, [&scaled](float v) { scaled = v; }).SetEase(EaseType::Linear);
  DoFloat(0, 1, 1, [&unscaled](float v) { unscaled = v; })
      .SetEase(EaseType::Linear)
      .SetUnscaledTime();
  // Set after both tweens have started, so the scale has to be applied while they run and not
  // captured at creation. The clock still reaches 0.5 s because the world keeps stepping at scale
  // 0.
  Time::SetTimeScale(0.0f);
  AdvanceTo(0.5f);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_NEAR(unscaled, 0.5f, 1e-3f);
}

}  // namespace
