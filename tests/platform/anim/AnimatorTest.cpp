/*
 * Runs the animator's state machine on small clips built in memory and checks fades, triggers,
 * exit times, events, root motion, curves and parse errors. Most clips hold one bone at a fixed
 * angle, so the angle read back from the rig tells which clips play and with what weight.
 * Character() parses controller JSON through Parse(), which looks clips up by name in clips_, and
 * puts the result on a Body/Arm rig. Time then moves either through world_, which runs whole
 * frames, or through Advance(), which moves one animator by exact seconds. Events are recorded in
 * calls_.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// A clip that holds the bone "Arm" at `degrees` about X, with optional events.
std::shared_ptr<AnimationClip> HoldClip(const std::string& name, float degrees, float length = 1.0f,
                                        bool loop = true,
                                        std::vector<std::pair<float, std::string>> events = {}) {
  auto clip = std::make_shared<AnimationClip>(name, length, loop);
  auto& arm = clip->AddBone("Arm");
  // The same key at both ends keeps the pose constant, so a change in the measured angle comes
  // from blending and not from the clip's own motion.
  arm.rotation.Add(0.0f, {degrees, 0, 0});
  arm.rotation.Add(length, {degrees, 0, 0});
  for (auto& [time, method] : events) clip->AddEvent(time, method);
  // Keys and events are in place before Finish is called, and the clip is shared as finished from
  // then on.
  clip->Finish();
  return clip;
}

// The angle is measured from the identity rotation and has no sign. It reads 0 for "down", 90 for
// "up" and a value between the two during a fade. The path must match the rig that Character()
// builds.
float ArmAngle(const GameObject& character) {
  return Quaternion::Angle(character.transform()->Find("Body/Arm")->localRotation(),
                           Quaternion::identity());
}

// Counts lines and not occurrences, so tests can demand that a message was logged exactly once.
int LogCount(const std::string& fragment) {
  int count = 0;
  for (const std::string& line : engine::Log::Lines())
    if (line.find(fragment) != std::string::npos) ++count;
  return count;
}

// The clip map is filled first, since the controllers that tests parse refer to its names. The
// invoker is static, so each fixture installs one that writes to its own calls_.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    clips_["down"] = HoldClip("down", 0.0f);
    clips_["up"] = HoldClip("up", 90.0f);
    // "hit" and "once" differ in looping alone, which lets the event cases compare the two.
    // "start" has its event at time 0, where entering the state and passing the loop seam both
    // have to fire it.
    clips_["hit"] = HoldClip("hit", 45.0f, 1.0f, true, {{0.5f, "Strike"}});
    clips_["once"] = HoldClip("once", 45.0f, 1.0f, false, {{0.5f, "Strike"}});
    clips_["start"] = HoldClip("start", 45.0f, 1.0f, true, {{0.0f, "Begin"}});
    Animator::SetEventInvoker([this](GameObject& object, const std::string& method) {
      // The object's name is part of the record: a strike by the default character reads
      // "Hero.Strike".
      calls_.push_back(object.name() + "." + method);
      return 1;
    });
  }

  // A caller that passes `error` expects a failure and checks the text itself. Without it, a null
  // controller fails the test and the reason is printed.
  std::shared_ptr<AnimatorController> Parse(const std::string& json, std::string* error = nullptr) {
    std::string why;
    auto controller = AnimatorController::Parse(
        json, "test", "test.controller.json",
        [this](const std::string& name, std::string& clipError) {
          auto it = clips_.find(name);
          // This text comes back inside the parser's own message, as the MissingClip case below
          // expects.
          if (it == clips_.end()) clipError = "no such clip";
          return it == clips_.end() ? nullptr : it->second;
        },
        why);
    if (error) *error = why;
    EXPECT_TRUE(controller || error) << why;
    return controller;
  }

  // A character with a two-level rig (Body/Arm) and an animator playing `json`.
  Animator* Character(const std::string& json, const char* name = "Hero") {
    GameObject* root = world_.Create(name);
    GameObject* body = world_.Create("Body");
    body->transform()->SetParent(root->transform(), false);
    GameObject* arm = world_.Create("Arm");
    arm->transform()->SetParent(body->transform(), false);
    auto* animator = root->AddComponent<Animator>();
    // No error pointer is passed, so a mistake in a test's JSON shows up here as a failure and not
    // later as an odd state.
    animator->SetController(Parse(json));
    return animator;
  }

  testing_support::TestWorld world_;
  // Looked up at the time of parsing, so a test can add a clip of its own as long as it does so
  // before calling Character().
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
  std::vector<std::string> calls_;
};

// Two states with a fade of 0.5 s each way, which is 30 frames of the test world.
constexpr const char* kWalkMachine = R"({
  "parameters": [{"name": "walking", "type": "bool"}],
  "states": [{"name": "Stand", "clip": "down"}, {"name": "Walk", "clip": "up"}],
  "transitions": [
    {"from": "Stand", "to": "Walk", "when": [{"param": "walking", "is": true}], "fade": 0.5},
    {"from": "Walk", "to": "Stand", "when": [{"param": "walking", "is": false}], "fade": 0.5}
  ]
})";

TEST_F(AnimatorTest, BoolTransitionCrossFadesOverItsFadeTime) {
  Animator* animator = Character(kWalkMachine);
  world_.Step();
  EXPECT_EQ(animator->CurrentStateName(), "Stand");
  EXPECT_NEAR(ArmAngle(*animator->gameObject()), 0.0f, 0.01f);

  animator->SetBool("walking", true);
  // The frame that takes the transition starts it at progress 0. Until the fade is over, the state
  // being left still counts as the current one.
  world_.Step();
  ASSERT_TRUE(animator->IsInTransition());
  EXPECT_EQ(animator->CurrentStateName(), "Stand");
  EXPECT_EQ(animator->NextStateName(), "Walk");
  EXPECT_NEAR(animator->TransitionProgress(), 0.0f, 1e-4f);

  // Half the fade: half the weight, the bone half way between the two poses.
  world_.Step(15);
  // 15 of the 30 frames have passed, so the weight is 0.5 and the arm is half way from 0 to 90
  // degrees.
  EXPECT_NEAR(animator->TransitionProgress(), 0.5f, 0.01f);
  EXPECT_NEAR(ArmAngle(*animator->gameObject()), 45.0f, 1.0f);

  world_.Step(15);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(animator->CurrentStateName(), "Walk");
  EXPECT_NEAR(ArmAngle(*animator->gameObject()), 90.0f, 0.01f);

  // The way back is taken only once the fade in has ended, and fades the same way.
  animator->SetBool("walking", false);
  // One frame takes the transition and 15 more bring it half way, hence 16 steps where the way in
  // took 1 and then 15.
  world_.Step(16);
  EXPECT_EQ(animator->NextStateName(), "Stand");
  EXPECT_NEAR(ArmAngle(*animator->gameObject()), 45.0f, 1.0f);
}

// The trigger condition has no "is" value, unlike a bool. Throw turns looping off for a clip that
// loops by itself, and goes back with no condition once its exit time of 1, the end of the clip,
// is reached. Fades of 0 switch at once, so each state can be checked right after the Advance that
// enters it.
constexpr const char* kThrowMachine = R"({
  "parameters": [{"name": "throw", "type": "trigger"}],
  "states": [{"name": "Ready", "clip": "down"}, {"name": "Throw", "clip": "up", "loop": false}],
  "transitions": [
    {"from": "Ready", "to": "Throw", "when": [{"param": "throw"}], "fade": 0},
    {"from": "Throw", "to": "Ready", "exitTime": 1, "fade": 0}
  ]
})";

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTakesIt) {
  Animator* animator = Character(kThrowMachine);
  animator->SetTrigger("throw");
  // GetBool also reads a trigger, as true while it is waiting to be taken.
  EXPECT_TRUE(animator->GetBool("throw"));
  animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Throw");
  EXPECT_FALSE(animator->GetBool("throw"));

  animator->Advance(1.0f);
  EXPECT_EQ(animator->CurrentStateName(), "Ready");
  for (int i = 0; i < 10; ++i) animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Ready");  // fired once, not again

  // A trigger set where nothing can take it waits for a state that can...
  animator->SetTrigger("throw");
  animator->Advance(0.1f);
  // Set while in Throw, whose way out does not ask for it, so it stays pending.
  animator->SetTrigger("throw");
  animator->Advance(1.0f);
  // The trigger is still pending here, yet this Advance stops in Ready: it takes one transition,
  // and the next call takes the following one.
  EXPECT_EQ(animator->CurrentStateName(), "Ready");
  animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Throw");
  // ...unless it is reset first.
  animator->SetTrigger("throw");
  // Cleared while still in Throw, so after the return to Ready the next Advance finds nothing to
  // take.
  animator->ResetTrigger("throw");
  animator->Advance(1.0f);
  animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Ready");
}

TEST_F(AnimatorTest, AnyStateTransitionComesFirstAndDoesNotRestartItsOwnState) {
  Animator* animator = Character(R"({
    "parameters": [{"name": "walking", "type": "bool"}, {"name": "die", "type": "bool"}],
    "states": [{"name": "Stand", "clip": "down"}, {"name": "Walk", "clip": "up"},
               {"name": "Die", "clip": "once"}],
    "transitions": [{"from": "Stand", "to": "Walk", "when": [{"param": "walking", "is": true}]}],
    "anyState": [{"to": "Die", "when": [{"param": "die", "is": true}], "fade": 0}]
  })");
  animator->Advance(0.1f);
  // Both conditions become true before the same Advance, so the order of the checks decides. Were
  // the state's own transition first, Walk would be next.
  animator->SetBool("walking", true);
  animator->SetBool("die", true);
  animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Die");
  for (int i = 0; i < 5; ++i) animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Die");
  // "die" stays true through five more steps of 0.1 s. A value of 0.5 in the 1 s clip shows that
  // the time ran on from entry; a restart on each step would keep it near 0.
  EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4f);
}

// Loop -> Next when "go" is set, at an exit time.
std::string ExitTimeMachine(const char* exitTime) {
  // The exit time is pasted in as text: "0.75" ends the JSON with "exitTime": 0.75}]}.
  return std::string(R"({
    "parameters": [{"name": "go", "type": "bool"}],
    "states": [{"name": "Loop", "clip": "down"}, {"name": "Next", "clip": "up"}],
    "transitions": [{"from": "Loop", "to": "Next", "when": [{"param": "go", "is": true}],
                     "fade": 0, "exitTime": )") +
         exitTime + "}]}";
}

TEST_F(AnimatorTest, ExitTimeOfALoopingStateIsReachedOncePerPass) {
  Animator* animator = Character(ExitTimeMachine("0.75"));
  animator->Advance(0.5f);
  // The condition is true from here on, but 0.7 is still short of 0.75, so the exit time alone
  // holds the state.
  animator->SetBool("go", true);
  animator->Advance(0.2f);  // 0.7 of the first pass
  EXPECT_EQ(animator->CurrentStateName(), "Loop");
  animator->Advance(0.1f);  // 0.8
  EXPECT_EQ(animator->CurrentStateName(), "Next");

  // Raised early in a pass, it waits for that pass's exit time; a step over the end counts.
  Animator* second = Character(ExitTimeMachine("0.9"));
  second->Advance(0.8f);
  second->SetBool("go", true);
  // The step ends at 0.1 of the second pass, which is below 0.9. Comparing just the end position
  // would miss the exit, so the whole stretch covered has to count.
  second->Advance(0.3f);  // from 0.8 to 1.1: passed 0.9 on the way
  EXPECT_EQ(second->CurrentStateName(), "Next");
}

// `steps` are the seconds given to Advance one after another, and `calls` is the total number of
// events expected after the last of them.
struct EventCase {
  const char* name;
  const char* clip;
  std::vector<float> steps;
  int calls;
};

class AnimatorEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEventTest, FiresOncePerPassOfTheClip) {
  const EventCase& c = GetParam();
  // A single state without transitions, so the calls depend on the clip and the steps alone.
  Animator* animator =
      Character(std::string(R"({"states": [{"name": "S", "clip": ")") + c.clip + R"("}]})");
  for (float step : c.steps) animator->Advance(step);
  const std::string method = std::string(c.clip) == "start" ? "Hero.Begin" : "Hero.Strike";
  EXPECT_EQ(static_cast<int>(calls_.size()), c.calls);
  for (const std::string& call : calls_) EXPECT_EQ(call, method);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, AnimatorEventTest,
    ::testing::Values(EventCase{"BeforeTheEvent", "hit", {0.2f, 0.2f, 0.09f}, 0},
                      EventCase{"ReachingItExactly", "hit", {0.25f, 0.25f}, 1},
                      EventCase{"FrameByFrame", "hit", std::vector<float>(54, 1.0f / 60), 1},
                      EventCase{"OneFrameJumpsOverIt", "hit", {0.9f}, 1},
                      EventCase{"EveryLoop", "hit", {0.6f, 0.6f, 0.6f}, 2},
                      EventCase{"OneFrameOverThreeLoops", "hit", {3.2f}, 3},
                      EventCase{"NotLoopingFiresOnce", "once", {0.6f, 5.0f, 5.0f}, 1},
                      EventCase{"AtTheStartOnEntryAndEachLoop", "start", {0.0f, 0.5f, 0.7f}, 2}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

TEST_F(AnimatorTest, EventsRunInTheFrameLoopAndDuringACrossFade) {
  Animator* animator = Character(R"({
    "parameters": [{"name": "go", "type": "bool"}],
    "states": [{"name": "A", "clip": "hit"}, {"name": "B", "clip": "start"}],
    "transitions": [{"from": "A", "to": "B", "when": [{"param": "go", "is": true}], "fade": 1}]
  })");
  // Stops at 0.4 s, before A's event at 0.5, so the strike can come only after the fade has begun.
  world_.Advance(0.4f);
  EXPECT_TRUE(calls_.empty());
  animator->SetBool("go", true);
  world_.Advance(0.2f);
  // B calls its start event as the fade begins; A still plays while it fades out.
  EXPECT_EQ(calls_, (std::vector<std::string>{"Hero.Begin", "Hero.Strike"}));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreLoggedOnceAndIgnored) {
  Animator* animator = Character(kWalkMachine);
  animator->SetBool("runing", true);
  // The repeated call shows that a wrong name set in each frame would leave one line in the log.
  animator->SetBool("runing", true);
  EXPECT_FALSE(animator->GetBool("runing"));
  EXPECT_EQ(LogCount("no parameter \"runing\""), 1);
  // The parameter exists but has the other type; the call must leave the bool false and not set
  // it.
  animator->SetTrigger("walking");
  EXPECT_FALSE(animator->GetBool("walking"));
  EXPECT_EQ(LogCount("parameter \"walking\" is a bool, not a trigger"), 1);
  EXPECT_FALSE(animator->HasParameter("runing"));
  EXPECT_TRUE(animator->HasParameter("walking"));
}

TEST_F(AnimatorTest, AnimatorWithoutAControllerSaysSoOnce) {
  GameObject* object = world_.Create("Empty");
  auto* animator = object->AddComponent<Animator>();
  animator->controllerName = "no_such_controller";
  // Both this call and the three frames after it need the controller that cannot be read, and
  // still each of the two messages may appear once.
  animator->SetBool("walking", true);
  world_.Step(3);
  EXPECT_EQ(animator->CurrentStateName(), "");
  EXPECT_EQ(LogCount("no_such_controller.controller.json: cannot be read"), 1);
  EXPECT_EQ(LogCount("Animator on 'Empty' has no controller"), 1);
}

TEST_F(AnimatorTest, CopyStartsFromTheEntryStateAndPosesItsOwnRig) {
  Animator* original = Character(kWalkMachine);
  original->SetBool("walking", true);
  // One second is well past the fade of 0.5 s, so the original is fully in Walk when it is copied.
  world_.Advance(1.0f);
  ASSERT_EQ(original->CurrentStateName(), "Walk");

  GameObject* copy = engine::Instantiate(*original->gameObject());
  auto* copied = copy->GetComponent<Animator>();
  world_.Step();
  EXPECT_EQ(copied->CurrentStateName(), "Stand");
  // The copy does not take over the parameter's value. Had it done so, it would start to leave
  // Stand.
  EXPECT_FALSE(copied->GetBool("walking"));
  EXPECT_NEAR(ArmAngle(*copy), 0.0f, 0.01f);
  // The two angles are read in the same frame: the copy at 0 and the original at 90 show that
  // neither animator poses the other's arm.
  EXPECT_NEAR(ArmAngle(*original->gameObject()), 90.0f, 0.01f);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectAlongItsOwnAxes) {
  auto walk = std::make_shared<AnimationClip>("stroll", 1.0f, true);
  walk->root().Add(0.0f, {0, 0, 0});
  // The root travels 2 units along Z in a pass of 1 s, so the speed is 2 units per second.
  walk->root().Add(1.0f, {0, 0, 2});
  walk->Finish();
  // Added before Character() parses the JSON that names it.
  clips_["stroll"] = walk;
  Animator* animator = Character(R"({"states": [{"name": "Stroll", "clip": "stroll"}]})");
  animator->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // facing +X

  animator->Advance(1.5f);
  // With root motion off the object stays put, though the clip has played for one and a half
  // passes.
  EXPECT_NEAR(Vector3::Distance(animator->transform()->position(), Vector3::zero()), 0.0f, 1e-5f);
  animator->applyRootMotion = true;
  // Play goes from 1.5 s to 3.0 s, over a loop seam. The root track jumps from 2 back to 0 there,
  // so the movement has to be summed per pass. A plain difference of the two track positions would
  // give the wrong distance.
  animator->Advance(1.5f);  // one and a half loops: 3 m
  const Vector3 at = animator->transform()->position();
  // The object is turned 90 degrees about Y, so the clip's Z becomes the world's X and the 3 units
  // show up in x.
  EXPECT_NEAR(at.x, 3.0f, 1e-3f);
  EXPECT_NEAR(at.z, 0.0f, 1e-3f);
}

TEST(AnimationCurveTest, SmoothCurvePassesThroughItsKeysAndContinuesAcrossTheLoopSeam) {
  engine::Curve spin;
  spin.Add(0.0f, {0, 0, 0});
  spin.Add(0.5f, {0, 180, 0});
  spin.Add(1.0f, {0, 360, 0});
  // The curve needs its length and whether it loops to shape the slope at both ends, where the
  // neighbouring key lies across the seam.
  spin.Finish(1.0f, true);
  EXPECT_NEAR(spin.Sample(0.5f, engine::Interpolation::Smooth).y, 180.0f, 1e-3f);
  // A full turn per loop keeps its speed over the seam: 360 degrees per second either side.
  const float h = 0.01f;
  // The time 1.0 has to give the last key, 360, and not wrap round to 0; wrapping would make this
  // slope about -35640.
  const float before = (spin.Sample(1.0f, engine::Interpolation::Smooth).y -
                        spin.Sample(1.0f - h, engine::Interpolation::Smooth).y) /
                       h;
  const float after = (spin.Sample(h, engine::Interpolation::Smooth).y -
                       spin.Sample(0.0f, engine::Interpolation::Smooth).y) /
                      h;
  EXPECT_NEAR(before, 360.0f, 5.0f);
  EXPECT_NEAR(after, 360.0f, 5.0f);

  // These keys leave both ends of the clip open. Before the first key and after the last one the
  // curve holds the nearest key's value, and at 0.4, half way between 0.2 and 0.6, the linear
  // value is 2.
  engine::Curve hold;
  hold.Add(0.2f, {1, 2, 3});
  hold.Add(0.6f, {3, 2, 1});
  hold.Finish(1.0f, false);
  EXPECT_EQ(hold.Sample(0.0f, engine::Interpolation::Smooth).x, 1.0f);
  EXPECT_EQ(hold.Sample(0.9f, engine::Interpolation::Linear).x, 3.0f);
  EXPECT_NEAR(hold.Sample(0.4f, engine::Interpolation::Linear).x, 2.0f, 1e-5f);
}

// `controller` chooses the parser: true for controller JSON, false for clip JSON. `error` is the
// part of the message that follows the file name, and may be just its beginning.
struct ParseCase {
  const char* name;
  bool controller;
  const char* json;
  const char* error;
};

class AnimationParseErrorTest : public AnimatorTest,
                                public ::testing::WithParamInterface<ParseCase> {};

TEST_P(AnimationParseErrorTest, NamesTheFileThePointerAndTheReason) {
  const ParseCase& c = GetParam();
  std::string error;
  bool loaded = false;
  if (c.controller) {
    // Passing the error pointer tells Parse() that a null result is expected here.
    loaded = Parse(c.json, &error) != nullptr;
    // rfind with position 0 looks at the start of the string alone, so this is a test for the
    // prefix.
    EXPECT_EQ(error.rfind("test.controller.json: ", 0), 0u) << error;
  } else {
    loaded = AnimationClip::Parse(c.json, "c", "c.clip.json", error) != nullptr;
    EXPECT_EQ(error.rfind("c.clip.json: ", 0), 0u) << error;
  }
  EXPECT_FALSE(loaded);
  EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

// Each case has one mistake, and the pointer leads to the exact place, counting from 0: the second
// state named "A" is /states/1/name, and the key at 0.2 that follows the one at 0.5 is
// /bones/Arm/rotation/1/0, the time of the second key. A transition with neither conditions nor an
// exit time is refused, since it would fire at once. The case names become test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, AnimationParseErrorTest,
    ::testing::Values(
        ParseCase{"NotJson", true, "{\"states\": [", "/: not valid JSON"},
        ParseCase{"NoStates", true, "{}", "/states: missing"},
        ParseCase{"UnknownTarget", true,
                  R"({"states": [{"name": "A", "clip": "down"}],
                      "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
                  "/transitions/0/to: no state named \"B\""},
        ParseCase{"MissingClip", true, R"({"states": [{"name": "A", "clip": "ghost"}]})",
                  "/states/0/clip: clip \"ghost\" does not load: no such clip"},
        ParseCase{"BoolConditionWithoutValue", true,
                  R"({"parameters": [{"name": "w", "type": "bool"}],
                      "states": [{"name": "A"}],
                      "transitions": [{"from": "A", "to": "A", "when": [{"param": "w"}]}]})",
                  "/transitions/0/when/0: a bool condition"},
        ParseCase{"UnknownParameter", true,
                  R"({"states": [{"name": "A"}],
                      "anyState": [{"to": "A", "when": [{"param": "w", "is": true}]}]})",
                  "/anyState/0/when/0/param: no parameter named \"w\""},
        ParseCase{"MisspeltKey", true,
                  R"({"states": [{"name": "A"}],
                      "transitions": [{"from": "A", "to": "A", "exitTime": 1, "fadee": 1}]})",
                  "/transitions/0/fadee: unknown key"},
        ParseCase{"TransitionThatAlwaysFires", true,
                  R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
                  "/transitions/0: needs conditions"},
        ParseCase{"DuplicateState", true, R"({"states": [{"name": "A"}, {"name": "A"}]})",
                  "/states/1/name: a second state named \"A\""},
        ParseCase{"ZeroLength", false, R"({"length": 0, "bones": {}})", "/length: must be above 0"},
        ParseCase{
            "KeysOutOfOrder", false,
            R"({"length": 1, "bones": {"Arm": {"rotation": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}}})",
            "/bones/Arm/rotation/1/0: key times must rise"},
        ParseCase{"KeyPastTheEnd", false,
                  R"({"length": 1, "bones": {"Arm": {"position": [[1.5, 0, 0, 0]]}}})",
                  "/bones/Arm/position/0/0: time outside the clip"},
        ParseCase{"ShortKey", false, R"({"length": 1, "bones": {"Arm": {"rotation": [[0, 1]]}}})",
                  "/bones/Arm/rotation/0: a key is [time, x, y, z]"},
        ParseCase{"EventWithoutMethod", false,
                  R"({"length": 1, "bones": {}, "events": [{"time": 0.5}]})",
                  "/events/0/function: missing"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

}  // namespace
