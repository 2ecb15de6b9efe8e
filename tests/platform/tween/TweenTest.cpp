/*
 * Exercises the Tween calls that take their settings as named arguments, from timing and easing to
 * callbacks, pausing and error messages. A test starts tweens on an object, moves a WorldClock or
 * steps the world directly, and compares transforms, counters, log lines or the runner's active
 * count. Table-driven tests build a fresh TestWorld per case so that leftover tweens and time do
 * not mix. Method names given as text work only after RegisterArrival has put them in the
 * component registry. World.Step advances a sixtieth of a second, which the frame counts rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "WorldClock.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

float AngleBetween(const Quaternion& a, const Quaternion& b) {
  return Quaternion::Angle(a, b);
}

class TweenTest : public ::testing::Test {
 protected:
  void AdvanceTo(float seconds) { clock.AdvanceTo(seconds); }
  TweenRunner& runner() { return TweenRunner::Of(world.engine()); }

  // Must stay ahead of object and clock, whose initialisers use it.
  TestWorld world;
  GameObject* object = world.Create("Mover");
  WorldClock clock{world};
};

// Expected x at a moment counted from the start of the case, with any delay included.
struct Sample {
  float time;
  float x;
};

// One MoveTo call and the positions it must pass through. The samples are in rising time order
// because a single clock runs through them without going back.
struct TimingCase {
  const char* name;
  Args args;
  std::vector<Sample> samples;
  float tolerance = 1e-3f;
};

TEST_F(TweenTest, MoveTimingTable) {
  // A delay is waited once, not before each leg: with 0.3 s delay and 0.8 s legs, the ping-pong is
  // at the far end at 1.1 s and back at 1.9 s. A restarting loop at 1.25 s is a quarter into its
  // second pass, so x is 2.5. Speed wins over time: 10 units at 5 a second take 2 s, and the 100
  // is ignored.
  const TimingCase cases[] = {
      {"linear ping-pong",
       {{"x", 10}, {"time", 1}, {"easeType", "linear"}, {"loopType", "pingPong"}},
       {{0.0f, 0}, {0.5f, 5}, {1.0f, 10}, {1.5f, 5}, {2.0f, 0}, {3.0f, 10}}},
      {"delay then stop",
       {{"x", 10}, {"time", 1}, {"delay", 0.5f}, {"easeType", "linear"}},
       {{0.25f, 0}, {0.5f, 0}, {1.0f, 5}, {1.5f, 10}, {2.5f, 10}}},
      {"loop restarts",
       {{"x", 10}, {"time", 1}, {"easeType", "linear"}, {"loopType", "loop"}},
       {{0.25f, 2.5f}, {0.5f, 5}, {1.25f, 2.5f}, {2.5f, 5}}},
      {"exponential ping-pong with delay, loop name as written",
       {{"x", 10},
        {"time", 0.8f},
        {"delay", 0.3f},
        {"easeType", "exponential"},
        {"loopType", "pingpong"}},
       {{0.3f, 0}, {0.7f, 5}, {1.1f, 10}, {1.5f, 5}, {1.9f, 0}},
       // The exponential curve starts and ends 1/2048 of the way off its ends.
       6e-3f},
      {"speed instead of time",
       {{"x", 10}, {"speed", 5}, {"time", 100}, {"easeType", "linear"}},
       {{1.0f, 5}, {2.0f, 10}}},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld caseWorld;
    GameObject* mover = caseWorld.Create("Mover");
    // The y and z values are not zero, so the exact checks below would catch a tween that writes
    // axes it was not given.
    mover->transform()->SetPosition({0, 3, 4});
    Tween::MoveTo(mover, c.args);
    WorldClock caseClock(caseWorld);
    for (const Sample& s : c.samples) {
      caseClock.AdvanceTo(s.time);
      EXPECT_NEAR(mover->transform()->position().x, s.x, c.tolerance) << "at " << s.time << " s";
      EXPECT_EQ(mover->transform()->position().y, 3.0f);
      EXPECT_EQ(mover->transform()->position().z, 4.0f);
    }
  }
}

TEST_F(TweenTest, MoveToOneAxisLeavesTheOthersToTheGame) {
  Tween::MoveTo(object, {{"y", 8}, {"time", 1}, {"easeType", "linear"}});
  for (int i = 0; i < 30; ++i) {
    // Plays the part of game code moving x while the tween owns y. Thirty steps add 30 * 0.1 = 3,
    // and the same half second brings y halfway to 8. Writing back a whole position remembered
    // from the start would wipe out the x movement.
    object->transform()->SetPosition(object->transform()->position() + Vector3{0.1f, 0, 0});
    world.Step();
  }
  EXPECT_NEAR(object->transform()->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(object->transform()->position().y, 4.0f, 1e-3f);
}

TEST_F(TweenTest, MoveToAnotherObjectAndInLocalSpace) {
  GameObject* parent = world.Create("Parent");
  parent->transform()->SetPosition({100, 0, 0});
  object->transform()->SetParent(parent->transform(), false);
  GameObject* destination = world.Create("Destination");
  destination->transform()->SetPosition({0, 0, 20});
  // A transform given as destination is read in world space, so the object must reach (0, 0, 20)
  // although its parent sits at x = 100.
  Tween::MoveTo(object, {{"position", destination->transform()}, {"time", 1}});
  AdvanceTo(1.0f);
  EXPECT_NEAR(Vector3::Distance(object->transform()->position(), {0, 0, 20}), 0.0f, 1e-3f);

  // Starts at 1 s on the clock, which is why it is checked at 2 s. With "islocal" the target is
  // relative to the parent, so world x becomes 100 + 1.
  Tween::MoveTo(object, {{"position", Vector3{1, 2, 3}}, {"islocal", true}, {"time", 1}});
  AdvanceTo(2.0f);
  EXPECT_NEAR(Vector3::Distance(object->transform()->localPosition(), {1, 2, 3}), 0.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Distance(object->transform()->position(), {101, 2, 3}), 0.0f, 1e-3f);
}

TEST_F(TweenTest, EaseOutBackOvershootsThenSettlesOnTheTarget) {
  // A floating text's rise.
  Tween::MoveBy(object, {{"x", 0.2f},
                         {"y", 11},
                         {"z", 3},
                         {"easeType", "easeOutBack"},
                         {"loopType", "none"},
                         {"delay", 0},
                         {"time", 1}});
  // Tracks the top of the rise, since the overshoot is gone by the time the tween ends. It has to
  // pass the target of 11 by at least 0.5.
  float highest = 0.0f;
  // 70 steps are about 1.17 s, enough for the 1 s tween to finish and leave the runner.
  for (int i = 0; i < 70; ++i) {
    world.Step();
    highest = std::max(highest, object->transform()->position().y);
  }
  EXPECT_GT(highest, 11.5f);
  EXPECT_NEAR(Vector3::Distance(object->transform()->position(), {0.2f, 11, 3}), 0.0f, 1e-4f);
  EXPECT_EQ(runner().activeCount(), 0u);
}

// Expected orientation at a moment. It is compared as an angle between rotations, so 0 and 360
// degrees count as equal.
struct RotationSample {
  float time;
  Vector3 euler;
};

TEST_F(TweenTest, RotateByCountsWholeTurns) {
  // Amounts are in whole turns: 1 is 360 degrees and 0.9 is 324. The turn has to be counted as an
  // angle, since a target rotation 360 turns away equals the starting one and nothing would move.
  // At 3.25 s the endless spinner has done 468 degrees, which shows as 108. The coin is at half a
  // turn after 2.5 s because easeInOutBack is 0.5 at its middle.
  const struct {
    const char* name;
    Args args;
    std::vector<RotationSample> samples;
  } cases[] = {
      // 360 turns in 900 s: 0.4 turns, 144 degrees, a second, and on across the loop.
      {"endless spinner",
       {{"z", 360}, {"easeType", "linear"}, {"loopType", "loop"}, {"delay", 0}, {"time", 900}},
       {{1.0f, {0, 0, 144}}, {2.5f, {0, 0, 0}}, {3.25f, {0, 0, 108}}, {901.0f, {0, 0, 144}}}},
      {"360 turns in 500 s",
       {{"z", 360}, {"easeType", "linear"}, {"loopType", "loop"}, {"time", 500}},
       {{1.0f, {0, 0, 259.2f}}}},
      {"coin turning forth and back",
       {{"x", 1}, {"easeType", "easeInOutBack"}, {"time", 5}, {"loopType", "pingPong"}},
       {{2.5f, {180, 0, 0}}, {5.0f, {0, 0, 0}}, {7.5f, {180, 0, 0}}}},
      {"hover turn of 0.9 turns",
       {{"y", 0.9f}, {"easeType", "easeInOutBack"}, {"time", 1}, {"loopType", "pingPong"}},
       {{1.0f, {0, 324, 0}}, {2.0f, {0, 0, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld caseWorld;
    GameObject* spinner = caseWorld.Create("Spinner");
    Tween::RotateBy(spinner, c.args);
    WorldClock caseClock(caseWorld);
    for (const RotationSample& s : c.samples) {
      caseClock.AdvanceTo(s.time);
      EXPECT_LT(AngleBetween(spinner->transform()->rotation(), Quaternion::Euler(s.euler)), 0.05f)
          << "at " << s.time << " s";
    }
  }
}

TEST_F(TweenTest, RotateToTurnsTheShortWay) {
  // 270 degrees is reached by turning -90, so the halfway pose is -45 and not 135.
  Tween::RotateTo(object, {{"y", 270}, {"time", 1}, {"easeType", "linear"}});
  AdvanceTo(0.5f);
  EXPECT_LT(AngleBetween(object->transform()->rotation(), Quaternion::Euler(0, -45, 0)), 0.01f);
  AdvanceTo(1.0f);
  EXPECT_LT(AngleBetween(object->transform()->rotation(), Quaternion::Euler(0, 270, 0)), 0.01f);
}

TEST_F(TweenTest, ScaleToReachesTheScaleOnTheNamedAxes) {
  object->transform()->SetLocalScale({1, 1, 1});
  Tween::ScaleTo(object, {{"x", 3}, {"z", 2}, {"time", 0.5f}, {"easeType", "easeInQuad"}});
  AdvanceTo(0.5f);
  const Vector3 scale = object->transform()->localScale();
  EXPECT_NEAR(scale.x, 3.0f, 1e-4f);
  // The axis that was not named must keep its exact value.
  EXPECT_EQ(scale.y, 1.0f);
  EXPECT_NEAR(scale.z, 2.0f, 1e-4f);
}

TEST_F(TweenTest, PunchesAndShakesSwingAwayAndComeBackToRest) {
  // The start member points to the Tween function to call, which lets one loop serve all three
  // effects. The scale flag selects whether the local scale or the position is measured.
  const struct {
    const char* name;
    TweenHandle (*start)(GameObject*, const Args&);
    Args args;
    bool scale;
  } cases[] = {
      {"punch position",
       &Tween::PunchPosition,
       {{"y", 0.5f}, {"easeType", "easeOutBack"}, {"time", 1}},
       false},
      {"punch scale",
       &Tween::PunchScale,
       {{"amount", Vector3{0.5f, 0.5f, 0}},
        {"easeType", "exponential"},
        {"time", 1},
        {"delay", 0.5f}},
       true},
      {"shake position",
       &Tween::ShakePosition,
       {{"amount", Vector3{10, 10, 0}}, {"time", 0.2f}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld caseWorld;
    GameObject* target = caseWorld.Create("Target");
    target->transform()->SetPosition({1, 2, 3});
    const Vector3 rest = c.scale ? target->transform()->localScale() : Vector3{1, 2, 3};
    c.start(target, c.args);
    float farthest = 0.0f;
    // 100 steps are about 1.67 s, which covers the longest case: 0.5 s of delay and 1 s of punch.
    for (int i = 0; i < 100; ++i) {
      caseWorld.Step();
      const Vector3 now =
          c.scale ? target->transform()->localScale() : target->transform()->position();
      farthest = std::max(farthest, Vector3::Distance(now, rest));
    }
    // The smallest punch has an amount of 0.5 and must visibly leave its rest, while the end check
    // demands a return with no drift left over.
    EXPECT_GT(farthest, 0.3f);
    const Vector3 end =
        c.scale ? target->transform()->localScale() : target->transform()->position();
    EXPECT_LT(Vector3::Distance(end, rest), 1e-4f);
  }
}

TEST_F(TweenTest, ValueToHandsEachValueToItsCallback) {
  std::vector<float> values;
  // The callback receives the eased value itself, so the object is not moved here.
  Tween::ValueTo(object, {{"from", 2},
                          {"to", 4},
                          {"time", 0.5f},
                          {"easeType", "linear"},
                          {"onupdate", [&values](float v) { values.push_back(v); }}});
  AdvanceTo(1.0f);
  // Half a second holds 30 frames, each of which should report a value. The first may already be
  // one frame along, about 0.07 above 2, hence the wider tolerance on it.
  ASSERT_GE(values.size(), 30u);
  EXPECT_NEAR(values.front(), 2.0f, 0.1f);
  EXPECT_FLOAT_EQ(values.back(), 4.0f);
  // A linear ease from 2 to 4 may not step backwards; repeated values are allowed.
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

// A component with methods that content can name.
class Arrival : public Behaviour {
  ENGINE_COMPONENT(Arrival)
  int pathSteps = 0;
  int landings = 0;
  void MoveToCompletedFunc() { ++pathSteps; }
  void Landed() { ++landings; }
};

// Links the texts used for "oncomplete" to member functions. Tests that name a method call this
// before starting their tweens.
void RegisterArrival() {
  ComponentRegistry::Register<Arrival>("Arrival")
      .Method("MoveToCompletedFunc", &Arrival::MoveToCompletedFunc)
      .Method("Landed", &Arrival::Landed);
}

TEST_F(TweenTest, OnCompleteCallsTheMethodByNameOnce) {
  RegisterArrival();
  // Both objects carry the component, so the counters tell which of them received a call.
  auto* own = object->AddComponent<Arrival>();
  auto* other = world.Create("Other")->AddComponent<Arrival>();
  Tween::MoveTo(object, {{"position", Vector3{0, 0, 5}},
                         {"time", 1},
                         {"easeType", "linear"},
                         {"loopType", "none"},
                         {"oncomplete", "MoveToCompletedFunc"},
                         {"oncompletetarget", other->gameObject()}});
  // Without a target the method is looked up on the tweened object. The next tween names a method
  // that is not registered, which must only produce a log line and leave the others running.
  Tween::MoveBy(object, {{"x", 1}, {"time", 0.5f}, {"oncomplete", "Landed"}});
  Tween::MoveBy(object, {{"x", 1}, {"time", 0.5f}, {"oncomplete", "Missing"}});
  // Lies between the ends at 0.5 s and 1 s, so only the short tweens have completed.
  AdvanceTo(0.9f);
  EXPECT_EQ(own->landings, 1);
  EXPECT_EQ(other->pathSteps, 0);
  AdvanceTo(3.0f);
  EXPECT_EQ(own->landings, 1);
  EXPECT_EQ(own->pathSteps, 0);
  EXPECT_EQ(other->pathSteps, 1);
  EXPECT_EQ(other->landings, 0);
  EXPECT_TRUE(Log::Contains("no component of \"Mover\" has a registered method \"Missing\""));
}

TEST_F(TweenTest, ALoopingTweenNeverCompletes) {
  int completions = 0;
  Tween::MoveBy(object,
                {{"x", 1}, {"time", 0.25f}, {"loopType", "loop"}, {"oncomplete", [&completions] {
                                                                     ++completions;
                                                                   }}});
  // Eight passes of 0.25 s: none of them counts as completion, and the tween stays on the object.
  AdvanceTo(2.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tween::Count(*object), 1);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
  int legs = 0;
  // Hands itself on as the completion of the tween it starts. It captures by reference, so it and
  // legs have to outlive the whole chain, which they do as locals of the test.
  std::function<void()> next = [&] {
    if (++legs < 3)
      Tween::MoveBy(object,
                    {{"x", 1}, {"time", 0.5f}, {"easeType", "linear"}, {"oncomplete", next}});
  };
  Tween::MoveBy(object, {{"x", 1}, {"time", 0.5f}, {"easeType", "linear"}, {"oncomplete", next}});
  // The first two tweens ended at 0.5 and 1.0 s and the third is half done, so x is 2 + 0.5. The
  // third completion, at 1.5 s, starts nothing more.
  AdvanceTo(1.25f);
  EXPECT_EQ(legs, 2);
  EXPECT_NEAR(object->transform()->position().x, 2.5f, 1e-3f);
  AdvanceTo(2.0f);
  EXPECT_EQ(legs, 3);
  EXPECT_NEAR(object->transform()->position().x, 3.0f, 1e-3f);
}

TEST_F(TweenTest, ADestroyedObjectEndsItsTweensSilently) {
  int completions = 0;
  auto count = [&completions] { ++completions; };
  GameObject* child = world.Create("Child");
  // Destroying the parent takes the child along, so the child's endless tween has to end as well.
  child->transform()->SetParent(object->transform());
  Tween::MoveTo(object, {{"x", 5}, {"time", 1}, {"oncomplete", count}});
  Tween::RotateBy(child, {{"y", 1}, {"time", 1}, {"loopType", "loop"}, {"oncomplete", count}});
  // No time is given here, so the count of three at 0.5 s also needs the default duration to be
  // longer than that.
  Tween::ValueTo(object,
                 {{"from", 0}, {"to", 1}, {"onupdate", [](float) {}}, {"oncomplete", count}});
  AdvanceTo(0.5f);
  EXPECT_EQ(runner().activeCount(), 3u);
  // Both the removal and the silence matter: the runner must be empty and no completion may have
  // been called for any of the three tweens.
  Destroy(object);
  AdvanceTo(2.0f);
  EXPECT_EQ(runner().activeCount(), 0u);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ADestroyedCompletionTargetOrDestinationIsSkipped) {
  RegisterArrival();
  GameObject* gone = world.Create("Gone");
  gone->AddComponent<Arrival>();
  Tween::MoveBy(object,
                {{"x", 1}, {"time", 0.5f}, {"oncomplete", "Landed"}, {"oncompletetarget", gone}});
  // The delay keeps this tween waiting until after its destination is destroyed. It must then drop
  // out without moving the object; a pull towards the destination would spoil the x = 1 left by
  // the MoveBy.
  Tween::MoveTo(object, {{"position", gone}, {"time", 0.5f}, {"delay", 0.25f}});
  Destroy(gone);
  AdvanceTo(1.0f);
  // The completion for the destroyed target is skipped without a complaint about the method.
  EXPECT_FALSE(Log::Contains("Landed"));
  EXPECT_NEAR(object->transform()->position().x, 1.0f, 1e-4f);
  EXPECT_EQ(runner().activeCount(), 0u);
}

TEST_F(TweenTest, AStoppedTweenIsFoundOnItsObjectAndResumed) {
  Tween::MoveTo(object, {{"x", 10}, {"time", 1}, {"easeType", "linear"}});
  AdvanceTo(0.5f);
  EXPECT_EQ(Tween::Count(*object), 1);
  // Stop pauses the tweens of an object and returns how many it affected. They stay counted,
  // unlike killed ones, so Resume can find them.
  EXPECT_EQ(Tween::Stop(*object), 1);
  AdvanceTo(1.5f);
  EXPECT_NEAR(object->transform()->position().x, 5.0f, 1e-3f);
  EXPECT_EQ(Tween::Count(*object), 1);
  EXPECT_EQ(Tween::Resume(*object), 1);
  // Half of the duration was left when the tween stopped, so resuming at 1.5 s finishes it at 2 s
  // and the count falls to zero.
  AdvanceTo(2.0f);
  EXPECT_NEAR(object->transform()->position().x, 10.0f, 1e-3f);
  EXPECT_EQ(Tween::Count(*object), 0);
}

TEST_F(TweenTest, ATweenWaitsWhileItsObjectIsHiddenAndKillEndsIt) {
  Tween::MoveTo(object, {{"x", 10}, {"time", 1}, {"easeType", "linear"}, {"loopType", "pingPong"}});
  AdvanceTo(0.5f);
  // Time spent hidden does not count. The tween has used 0.5 s and goes on from there when shown,
  // so a quarter second later x is 7.5 instead of wherever 5.25 s of ping-pong would have put it.
  object->SetActive(false);
  AdvanceTo(5.0f);
  EXPECT_NEAR(object->transform()->position().x, 5.0f, 1e-3f);
  EXPECT_EQ(Tween::Count(*object), 1);
  object->SetActive(true);
  AdvanceTo(5.25f);
  EXPECT_NEAR(object->transform()->position().x, 7.5f, 1e-3f);
  // Kill returns the number of tweens ended and leaves the object where it was.
  EXPECT_EQ(Tween::Kill(*object), 1);
  AdvanceTo(6.0f);
  EXPECT_NEAR(object->transform()->position().x, 7.5f, 1e-3f);
  EXPECT_EQ(Tween::Count(*object), 0);
}

TEST_F(TweenTest, TimeScaleStopsTweensUnlessTheyIgnoreIt) {
  GameObject* menu = world.Create("Menu");
  Tween::MoveTo(object, {{"x", 10}, {"time", 1}, {"easeType", "linear"}});
  Tween::MoveTo(menu, {{"x", 10}, {"time", 1}, {"easeType", "linear"}, {"ignoretimescale", true}});
  // Applies to tweens that are already running. Only the one with "ignoretimescale" goes on,
  // reaching halfway after half a second of stepping.
  Time::SetTimeScale(0.0f);
  AdvanceTo(0.5f);
  EXPECT_EQ(object->transform()->position().x, 0.0f);
  EXPECT_NEAR(menu->transform()->position().x, 5.0f, 1e-3f);
}

TEST_F(TweenTest, BadRequestsAreLoggedByName) {
  // Two kinds of mistake are told apart by the starts flag. A bad option is reported and dropped,
  // and the tween runs without it; a missing or unusable destination means that no tween starts
  // and the handle is inactive.
  const struct {
    const char* name;
    Args args;
    bool starts;
    const char* logged;
  } cases[] = {
      {"unknown ease",
       {{"x", 1}, {"easeType", "wobbly"}},
       true,
       "Tween MoveTo on \"Mover\": unknown ease type \"wobbly\"; using \"easeOutQuad\""},
      {"unknown loop", {{"x", 1}, {"loopType", "twice"}}, true, "unknown loop type \"twice\""},
      {"unknown key", {{"x", 1}, {"tiem", 2}}, true, "unknown argument \"tiem\" is ignored"},
      {"wrong kind",
       {{"x", 1}, {"time", "long"}},
       true,
       "\"time\" should be a number, not a text; it is ignored"},
      {"negative time", {{"x", 1}, {"time", -1}}, true, "\"time\" cannot be negative"},
      {"nothing to move to",
       {{"time", 1}},
       false,
       "it needs \"position\", \"path\" or one of \"x\", \"y\", \"z\"; no tween is started"},
      {"missing path",
       {{"path", "nowhere"}},
       false,
       "Tween path \"nowhere\" is not in the loaded scenes"},
      {"path of the wrong kind",
       {{"path", 3}},
       false,
       "\"path\" should be a list of points or a path name, not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a message from an earlier case could satisfy the check below.
    Log::Clear();
    TweenHandle handle = Tween::MoveTo(object, c.args);
    EXPECT_EQ(handle.IsActive(), c.starts);
    // A failure prints the last logged line. The empty test guards back(), which needs at least
    // one element.
    EXPECT_TRUE(Log::Contains(c.logged)) << (Log::Lines().empty() ? "" : Log::Lines().back());
    // The cases share one object, so its tween is ended before the next begins. For a case that
    // started nothing, the handle is inactive and this has no effect.
    handle.Kill();
  }
  Log::Clear();
  EXPECT_FALSE(Tween::MoveTo(nullptr, {{"x", 1}}).IsActive());
  EXPECT_TRUE(Log::Contains("Tween MoveTo was asked for without an object"));
  // Unlike "oncomplete", "onupdate" does not accept a method name, and without a usable callback
  // no tween is started.
  EXPECT_FALSE(Tween::ValueTo(object, {{"from", 0}, {"to", 1}, {"onupdate", "Method"}}).IsActive());
  EXPECT_TRUE(Log::Contains("\"onupdate\" should be a callback taking the value, not a text"));
}

TEST_F(TweenTest, ArgumentKeysMatchInAnyCase) {
  // Covers both ways in, the initialiser list and Set. Were "TIME" or "X" missed, x would not be
  // at 2, halfway to 4 after one of two seconds.
  Args args{{"EaseType", "linear"}, {"TIME", 2}};
  args.Set("X", 4.0);
  EXPECT_TRUE(args.Has("easetype"));
  Tween::MoveTo(object, args);
  AdvanceTo(1.0f);
  EXPECT_NEAR(object->transform()->position().x, 2.0f, 1e-3f);
}

}  // namespace
