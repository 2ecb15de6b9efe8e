/*
 * Checks when coroutines started on a Behaviour run, wait, nest and end. Sequencer's routines
 * append to steps as they pass each point, so a test reads their progress from that list after
 * moving the TestWorld forward. StartCoroutine runs a routine up to its first suspension and later
 * steps resume it; RunningCount shows whether the engine still holds one. Where a test destroys
 * the object, steps goes with it, so the count is checked instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Sequencer : public Behaviour {
  ENGINE_COMPONENT(Sequencer)
  std::vector<std::string> steps;

  Coroutine Waits(float seconds) {
    steps.push_back("begin");
    co_await WaitForSeconds{seconds};
    steps.push_back("after wait");
    co_await NextFrame{};
    steps.push_back("next frame");
  }
  Coroutine Inner() {
    steps.push_back("inner begin");
    co_await WaitForSeconds{0.1f};
    steps.push_back("inner end");
  }
  Coroutine Outer() {
    steps.push_back("outer begin");
    co_await Inner();
    steps.push_back("outer end");
  }
  // StopAllCoroutines does not cut off the body that is executing: it runs on to the next co_await
  // and is not resumed from there, so the last push is not reached.
  Coroutine StopsItself() {
    steps.push_back("before stop");
    StopAllCoroutines();
    co_await NextFrame{};
    steps.push_back("never");
  }
  // The shared_ptr comes in by value and the lambda copies it again, so both copies live in the
  // coroutine frame and are released only with that frame.
  Coroutine UntilSet(std::shared_ptr<bool> flag) {
    WaitUntil set{[flag] { return *flag; }};
    co_await set;
    steps.push_back("until");
  }
  Coroutine Forever() {
    for (;;) {
      co_await NextFrame{};
      steps.push_back("tick");
    }
  }
};

TEST(CoroutineTest, RunsEagerlyThenResumesAfterItsWaits) {
  TestWorld world;
  auto* s = world.Create()->AddComponent<Sequencer>();
  s->StartCoroutine(s->Waits(0.5f));
  EXPECT_EQ(s->steps, (std::vector<std::string>{"begin"}));
  // Stops short of the 0.5 s wait: at 60 steps a second, 0.48 s is under 29 frames.
  world.Advance(0.48f);
  EXPECT_EQ(s->steps.size(), 1u);
  world.Step();  // 0.5 s is reached on frame 30
  EXPECT_EQ(s->steps.back(), "after wait");
  world.Step();
  EXPECT_EQ(s->steps.back(), "next frame");
}

TEST(CoroutineTest, AwaitingAnotherRoutineRunsItToTheEndFirst) {
  TestWorld world;
  auto* s = world.Create()->AddComponent<Sequencer>();
  s->StartCoroutine(s->Outer());
  EXPECT_EQ(s->steps, (std::vector<std::string>{"outer begin", "inner begin"}));
  // Longer than Inner's 0.1 s wait; Outer then goes on without a wait of its own.
  world.Advance(0.2f);
  EXPECT_EQ(s->steps,
            (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
  EXPECT_EQ(world.engine().coroutines().RunningCount(), 0u);
}

TEST(CoroutineTest, RoutinesEndWithTheirHost) {
  struct Case {
    const char* name;
    void (*end)(Sequencer&);
  };
  const Case cases[] = {
      {"StopAllCoroutines", [](Sequencer& s) { s.StopAllCoroutines(); }},
      {"deactivation", [](Sequencer& s) { s.gameObject()->SetActive(false); }},
      {"parent deactivation",
       [](Sequencer& s) { s.transform()->parent()->gameObject()->SetActive(false); }},
      {"destruction", [](Sequencer& s) { Destroy(s.gameObject()); }},
  };
  for (const Case& c : cases) {
    TestWorld world;
    GameObject* parent = world.Create("parent");
    auto* s = world.Create()->AddComponent<Sequencer>();
    s->transform()->SetParent(parent->transform());
    // Runs to the first NextFrame without a tick, so the two steps that follow leave exactly two
    // entries.
    s->StartCoroutine(s->Forever());
    world.Step(2);
    c.end(*s);
    world.Step(3);
    EXPECT_EQ(world.engine().coroutines().RunningCount(), 0u) << c.name;
    // The destruction case must stay last in the table: its Sequencer is gone by now, and reading
    // s would touch freed memory.
    if (c.end != cases[3].end) {
      EXPECT_EQ(s->steps.size(), 2u) << c.name;
      s->gameObject()->SetActive(true);
      parent->SetActive(true);
      world.Step(2);
      EXPECT_EQ(s->steps.size(), 2u) << c.name << ": a stopped routine stays stopped";
    }
  }
}

TEST(CoroutineTest, EndsWhenTheObjectOwningTheRoutineDiesWhileAnotherHostRunsIt) {
  TestWorld world;
  auto* host = world.Create("host")->AddComponent<Sequencer>();
  auto* owner = world.Create("owner")->AddComponent<Sequencer>();
  // The routine's this is owner, so it writes to owner's steps although host runs it; the death of
  // owner alone has to end it.
  host->StartCoroutine(owner->Forever());
  world.Step(2);
  EXPECT_EQ(owner->steps.size(), 2u);
  Destroy(owner->gameObject());
  world.Step(3);  // would touch freed memory if it were resumed
  EXPECT_EQ(world.engine().coroutines().RunningCount(), 0u);
}

TEST(CoroutineTest, StoppingItselfEndsAtTheNextSuspension) {
  TestWorld world;
  auto* s = world.Create()->AddComponent<Sequencer>();
  s->StartCoroutine(s->StopsItself());
  world.Step(3);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"before stop"}));
}

TEST(CoroutineTest, WaitsFollowScaledTime) {
  TestWorld world;
  auto* s = world.Create()->AddComponent<Sequencer>();
  Time::SetTimeScale(0.0f);
  s->StartCoroutine(s->Waits(0.1f));
  world.Advance(1.0f);
  EXPECT_EQ(s->steps.size(), 1u);
  Time::SetTimeScale(1.0f);
  world.Advance(0.2f);
  EXPECT_EQ(s->steps.size(), 3u);
}

// A predicate owning heap state.
TEST(CoroutineTest, WaitUntilOwnsItsPredicateUntilTheRoutineEndsEitherWay) {
  for (bool destroyWhileWaiting : {false, true}) {
    TestWorld world;
    auto* s = world.Create()->AddComponent<Sequencer>();
    auto flag = std::make_shared<bool>(false);
    s->StartCoroutine(s->UntilSet(flag));
    world.Step(3);
    EXPECT_TRUE(s->steps.empty());
    if (destroyWhileWaiting)
      Destroy(s->gameObject());
    else
      *flag = true;
    // Gives the predicate a poll after the flag changes, or lets the end-of-frame destruction
    // happen.
    world.Step(2);
    if (!destroyWhileWaiting) {
      EXPECT_EQ(s->steps, (std::vector<std::string>{"until"}));
    }
    EXPECT_EQ(world.engine().coroutines().RunningCount(), 0u);
    EXPECT_EQ(flag.use_count(), 1) << "the routine's copy of the predicate is gone";
  }
}

TEST(CoroutineTest, CannotStartOnAnInactiveObject) {
  TestWorld world;
  auto* s = world.Create()->AddComponent<Sequencer>();
  s->gameObject()->SetActive(false);
  // Calling Waits only creates the routine; its body would first run inside StartCoroutine, which
  // refuses here and logs.
  s->StartCoroutine(s->Waits(0.1f));
  EXPECT_TRUE(s->steps.empty());
  EXPECT_TRUE(Log::Contains("inactive"));
}

}  // namespace
