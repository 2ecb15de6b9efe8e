/*
 * These tests cover components that start engine tweens in their first frame and let the tween
 * runner move their object. One group looks up the running tween by its handle and compares its
 * duration, delay, ease and looping with a table. The others let time pass and measure the
 * resulting turn, height or position along a path. In all of them the component's fields have to
 * be filled in before the first Step, because the tween is built from them then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenRunner.h"
#include "presentation/ScriptedTweens.h"
#include "support/TestWorld.h"

namespace {

using engine::EaseType;
using engine::GameObject;
using engine::LoopType;
using engine::TweenHandle;
using engine::Vector3;

class TweenTest : public ::testing::Test {
 protected:
  GameObject* Object(const char* name, Vector3 at = {}) {
    GameObject* object = world.Create(name);
    object->transform()->SetPosition(at);
    return object;
  }
  // A handle holds just an id; the settings live in the runner. The lookup gives null when no
  // tween has that id, which the request test treats as nothing having been started.
  static const engine::TweenCore* Core(const TweenHandle& handle) {
    return engine::TweenRunner::Current()->Find(handle.id());
  }
  // The turn of an object since it started, in degrees, and whether it is about `axis`.
  static float TurnAbout(const GameObject& object, const Vector3& axis) {
    const engine::Quaternion q = object.transform()->rotation();
    // A rotation leaves its own axis where it was, so any shift of this vector means the object
    // turned about something else.
    const Vector3 turned = q * axis;
    EXPECT_NEAR(Vector3::Distance(turned, axis), 0.0f, 1e-3f) << "the turn is about the axis";
    // The scalar part w is the cosine of half the angle: a turn of 72 degrees gives w = 0.809 and
    // comes back as 2 × 36. The absolute value treats q and -q alike, and the minimum keeps
    // rounding above 1 out of acos. The result lies between 0 and 180 and does not tell the
    // direction, and the object must have started unrotated.
    return 2.0f * std::acos(std::fmin(1.0f, std::fabs(q.w))) * 57.29578f;
  }

  testing_support::TestWorld world;
};

// ---- what each component asks of the tween runner -----------------------------------------

struct RequestCase {
  const char* component;
  // Adds the component; after the first frame, returns its tween.
  std::function<std::function<TweenHandle()>(TweenTest&, GameObject*)> add;
  float time;
  float delay;
  std::optional<EaseType> ease;  // none for punches, which keep their own curve
  LoopType loop;
};

// Works in two stages because the handle is set only when the first frame starts the tween. The
// outer function adds and configures the component; the one it returns reads the handle later
// through the member pointer. The component must still exist when that happens.
template <typename T>
std::function<std::function<TweenHandle()>(TweenTest&, GameObject*)> Adds(
    TweenHandle T::*handle, std::function<void(T&, GameObject*)> setup = nullptr) {
  return [handle, setup](TweenTest&, GameObject* object) {
    T* component = object->AddComponent<T>();
    if (setup) setup(*component, object);
    // The component pointer is captured instead of the handle's value, since a copy made here
    // would be the handle from before the tween began.
    return [component, handle] { return component->*handle; };
  };
}

// Gives a mover somewhere to go: a point away from the origin on both x and y, while the moving
// object itself starts at the origin.
void WithDestination(engine::Ref<GameObject>& destination, GameObject*) {
  GameObject* target = GameObject::Create("Destination");
  target->transform()->SetPosition({3, 4, 0});
  destination = target;
}

class TweenRequestTest : public TweenTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(TweenRequestTest, AsksForTheTimingOfItsMotion) {
  const RequestCase& c = GetParam();
  auto tween = c.add(*this, Object(c.component));
  world.Step();
  const engine::TweenCore* core = Core(tween());
  // This stops the test at once, because the lines below read through the pointer.
  ASSERT_NE(core, nullptr) << c.component << " asked for nothing";
  EXPECT_FLOAT_EQ(core->settings.duration, c.time);
  EXPECT_FLOAT_EQ(core->settings.delay, c.delay);
  // Cases without an ease skip the check, so the table makes no claim about what the ease setting
  // holds for them.
  if (c.ease) {
    EXPECT_EQ(core->settings.ease, *c.ease);
  }
  EXPECT_EQ(core->settings.loopType, c.loop);
  EXPECT_EQ(core->settings.loops, -1) << "it runs for as long as its object";
}

// PowerupHover appears twice because it runs two tweens at once, each with a handle of its own.
INSTANTIATE_TEST_SUITE_P(
    Components, TweenRequestTest,
    ::testing::Values(RequestCase{"RotateContinueTween", Adds(&game::RotateContinueTween::tween),
                                  900, 0, EaseType::Linear, LoopType::Loop},
                      RequestCase{"RotateTween", Adds(&game::RotateTween::tween), 500, 0,
                                  EaseType::Linear, LoopType::Loop},
                      RequestCase{"Snake_Head_Rotate", Adds(&game::Snake_Head_Rotate::tween), 500,
                                  0, EaseType::Linear, LoopType::Loop},
                      RequestCase{"MoveTween",
                                  Adds<game::MoveTween>(&game::MoveTween::tween,
                                                        [](game::MoveTween& m, GameObject* o) {
                                                          m.x = true;
                                                          WithDestination(m.destination, o);
                                                        }),
                                  0.8f, 0.3f, EaseType::InOutExpo, LoopType::PingPong},
                      RequestCase{
                          "tutorial_hand",
                          Adds<game::tutorial_hand>(&game::tutorial_hand::tween,
                                                    [](game::tutorial_hand& h, GameObject* o) {
                                                      WithDestination(h.destination, o);
                                                    }),
                          0.6f, 0.3f, EaseType::InOutExpo, LoopType::PingPong},
                      RequestCase{"PowerupHover bounce", Adds(&game::PowerupHover::bounce), 1, 0,
                                  std::nullopt, LoopType::PingPong},
                      RequestCase{"PowerupHover rock", Adds(&game::PowerupHover::rock), 1, 0,
                                  EaseType::InOutBack, LoopType::PingPong},
                      RequestCase{"punchScaleTween", Adds(&game::punchScaleTween::tween), 1, 0.5f,
                                  std::nullopt, LoopType::PingPong}),
    [](const auto& info) {
      // Test names may not contain spaces, so "PowerupHover bounce" becomes "PowerupHover_bounce".
      std::string name = info.param.component;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// ---- the motions --------------------------------------------------------------------------

struct SpinCase {
  bool snake;  // Snake_Head_Rotate, else RotateContinueTween
  bool x, y, z;
  Vector3 axis;
  // The rates follow from the loop times in the request table: 144 × 900 s and 259.2 × 500 s both
  // come to 129600 degrees, which is 360 full turns per loop.
  float degreesPerSecond;
};

class SpinTest : public TweenTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinTest, SpinsAboutTheFirstAxisSet) {
  const SpinCase& c = GetParam();
  GameObject* object = Object("Spinner");
  if (c.snake) {
    auto* spin = object->AddComponent<game::Snake_Head_Rotate>();
    spin->x = c.x, spin->y = c.y, spin->z = c.z;
  } else {
    auto* spin = object->AddComponent<game::RotateContinueTween>();
    spin->x = c.x, spin->y = c.y, spin->z = c.z;
  }
  // This Step only starts the tween. A further frame of turning at 144 degrees a second would add
  // 2.4 degrees, more than the tolerance below.
  world.Step();
  world.Advance(0.5f);
  // Half a second gives 72 or 129.6 degrees, both under the 180 that the measurement can tell
  // apart.
  EXPECT_NEAR(TurnAbout(*object, c.axis), c.degreesPerSecond * 0.5f, 0.5f);
}

// When several axes are set, x goes before y and y before z. With none set the two components
// differ: RotateContinueTween falls back to z and Snake_Head_Rotate to x.
INSTANTIATE_TEST_SUITE_P(
    Axes, SpinTest,
    ::testing::Values(SpinCase{false, true, true, true, Vector3::right(), 144},
                      SpinCase{false, false, true, true, Vector3::up(), 144},
                      SpinCase{false, false, false, true, Vector3::forward(), 144},
                      SpinCase{false, false, false, false, Vector3::forward(), 144},
                      SpinCase{true, false, false, false, Vector3::right(), 259.2f},
                      SpinCase{true, false, true, true, Vector3::up(), 259.2f}));

TEST_F(TweenTest, MoveTweenOnYRisesToTheHeightOfItsDestinationAndBack) {
  GameObject* balloon = Object("Balloon", {1, 1, 2});
  auto* move = balloon->AddComponent<game::MoveTween>();
  move->y = true;
  // The destination differs from the balloon on all three axes, so the checks on x and z show that
  // only its height is used.
  move->destination = Object("Top", {7, 5, 9});
  world.Step();
  // The 0.3 s delay and the 0.8 s rise end at the top together.
  world.Advance(0.3f + 0.8f);
  EXPECT_NEAR(balloon->transform()->position().y, 5.0f, 0.05f);
  EXPECT_FLOAT_EQ(balloon->transform()->position().x, 1.0f);
  EXPECT_FLOAT_EQ(balloon->transform()->position().z, 2.0f);
  // Only 0.8 s are needed to come back down, since the delay applies once and not to each leg.
  world.Advance(0.8f);
  EXPECT_NEAR(balloon->transform()->position().y, 1.0f, 0.05f);
}

class PathTest : public TweenTest {
 protected:
  // The four nodes are the corners of a square with the origin last, so index 3 is the origin. The
  // follower finds this path by its name.
  void SetUp() override {
    auto* path = Object("Level")->AddComponent<engine::TweenPath>();
    path->pathName = "squarePath";
    path->nodes = {{10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}};
  }
  game::pathCustomTween* Follower(bool usePath, int startPoint) {
    // The drone starts in the centre of the square, equally far from each corner, so the direction
    // it leaves in shows which point it chose.
    GameObject* object = Object("Drone", {5, 0, 5});
    auto* spin = object->AddComponent<game::RotateContinueTween>();
    spin->SetEnabled(usePath);  // the follower decides, whatever was authored
    auto* follower = object->AddComponent<game::pathCustomTween>();
    follower->usePathTween = usePath;
    follower->currentPathType = game::CustomPathTypes::squarePath;
    follower->startPoint = startPoint;
    return follower;
  }
};

TEST_F(PathTest, StartingAtTheLastPointHeadsThereFirstThenToPointZero) {
  auto* follower = Follower(true, 3);
  world.Step();
  EXPECT_EQ(follower->currentPathName, "squarePath");
  // The number of points is asserted before the movement is examined, because the later indices
  // make sense only for a path of four.
  ASSERT_EQ(follower->customPaths.size(), 4u);
  EXPECT_FALSE(follower->gameObject()->GetComponent<game::RotateContinueTween>()->enabled());
  // Each leg takes one second, so at 0.9 s the first one is still under way and the current point
  // is the one being approached, not the last one reached.
  world.Advance(0.9f);
  EXPECT_EQ(follower->currentPoint, 3);
  const Vector3 at = follower->transform()->position();
  EXPECT_LT(at.x, 5.0f);
  EXPECT_LT(at.z, 5.0f) << "on its way to point 3 at the origin";
  world.Advance(0.2f);
  EXPECT_EQ(follower->currentPoint, 0);
  // The time is now about 4.1 s. The target changed to point 0 after 1 s, to 1 after 2 s, to 2
  // after 3 s and to 3 after 4 s.
  world.Advance(3.0f);
  EXPECT_EQ(follower->currentPoint, 3) << "round the closed path once a second";
}

TEST_F(PathTest, WithThePathOffItOnlySpins) {
  auto* follower = Follower(false, 0);
  world.Step();
  world.Advance(0.5f);
  // An unused path leaves the word "null" as the name, not an empty string.
  EXPECT_EQ(follower->currentPathName, "null");
  EXPECT_TRUE(follower->customPaths.empty());
  EXPECT_EQ(follower->transform()->position(), Vector3(5, 0, 5));
  // The helper created the spinner disabled in this case, so a turn of 144 × 0.5 = 72 degrees
  // shows that the follower switched it on. No axis is set, so it turns about z.
  EXPECT_NEAR(TurnAbout(*follower->gameObject(), Vector3::forward()), 72.0f, 0.5f);
}

TEST_F(PathTest, AStartPointOffThePathStartsAtPointZero) {
  // The path has points 0 to 3, so 7 is out of range and has to fall back to 0 instead of being
  // used as an index.
  auto* follower = Follower(true, 7);
  world.Step();
  EXPECT_EQ(follower->currentPoint, 0);
}

}  // namespace
