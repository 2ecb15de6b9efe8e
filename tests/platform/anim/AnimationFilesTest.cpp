// The shipped clips and controllers under assets/animations, played on the primitive rig.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/BoneSearch.h"
#include "platform/anim/CharacterRig.h"
#include "platform/anim/RigPose.h"
#include "support/TestWorld.h"

namespace {

using engine::AnimationLibrary;
using engine::Animator;
using engine::CharacterRigBuilder;
using engine::GameObject;

// Stems of the files in the animation folder that end with `suffix`.
std::vector<std::string> Shipped(const std::string& suffix) {
  // Only the suffix is cut: "idle.clip.json" with ".clip.json" gives "idle". A file named just
  // like the suffix has no stem and is left out.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(AnimationLibrary::Directory())) {
    const std::string file = entry.path().filename().string();
    if (file.size() > suffix.size() && file.ends_with(suffix))
      names.push_back(file.substr(0, file.size() - suffix.size()));
  }
  // Directory order is unspecified; sorting keeps runs and failure messages in the same order
  // everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

// Plays shipped animations on a freshly built rig in a test world. Every animation event is logged
// in calls_ and then passed to onEvent_ if a test has set it, so a test can both count events and
// react to them at the moment they fire.
class AnimationFilesTest : public ::testing::Test {
 protected:
  AnimationFilesTest() {
    Animator::SetEventInvoker([this](GameObject&, const std::string& method) {
      // Logged before the hook runs, so the hook already finds its own call in the list.
      calls_.push_back(method);
      if (onEvent_) onEvent_(method);
      return 1;
    });
  }

  // Builds the bones before adding the animator, then names the controller it should play. Each
  // call makes a new character, so several can live in one world.
  Animator* Character(const std::string& controller, const char* name = "Character") {
    GameObject* character = world_.Create(name);
    CharacterRigBuilder::Build(*character);
    auto* animator = character->AddComponent<Animator>();
    animator->controllerName = controller;
    return animator;
  }

  // A character that plays one clip, for looking at its poses.
  Animator* Playing(const std::string& clip) {
    // For the clip "idle" this gives {"states": [{"name": "S", "clip": "idle"}]}, a controller
    // with one state, S, which the pose test plays by that name.
    const std::string json = R"({"states": [{"name": "S", "clip": ")" + clip + R"("}]})";
    std::string error;
    auto controller = engine::AnimatorController::Parse(
        json, "single", "single",
        [](const std::string& n, std::string& e) { return AnimationLibrary::Clip(n, &e); }, error);
    // A fatal assertion cannot be used in a function that returns a value, so a parse error is
    // recorded here and the function goes on.
    EXPECT_TRUE(controller) << error;
    Animator* animator = Character("");
    animator->SetController(controller);
    return animator;
  }

  testing_support::TestWorld world_;
  std::vector<std::string> calls_;
  std::function<void(const std::string&)> onEvent_;
};

TEST_F(AnimationFilesTest, EveryClipLoadsAndAnimatesOnlyBonesOfTheRig) {
  const std::vector<std::string> clips = Shipped(".clip.json");
  // Without this an empty or misplaced folder would pass, as the loop would have nothing to check.
  ASSERT_FALSE(clips.empty());
  for (const std::string& name : clips) {
    std::string error;
    auto clip = AnimationLibrary::Clip(name, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FALSE(clip->bones().empty()) << name;
    for (const auto& bone : clip->bones())
      EXPECT_TRUE(CharacterRigBuilder::IsBone(bone.bone)) << name << " animates " << bone.bone;
  }
}

// Starts from all shipped clips and strikes out each one a controller state plays; what is left is
// shipped but unused. A clip shared by several states is simply erased again, which does nothing.
TEST_F(AnimationFilesTest, EveryControllerLoadsAndEveryClipIsPlayedBySome) {
  std::set<std::string> unused;
  for (const std::string& name : Shipped(".clip.json")) unused.insert(name);
  const std::vector<std::string> controllers = Shipped(".controller.json");
  ASSERT_FALSE(controllers.empty());
  for (const std::string& name : controllers) {
    std::string error;
    auto controller = AnimationLibrary::Controller(name, &error);
    ASSERT_TRUE(controller) << error;
    for (const auto& state : controller->states()) {
      ASSERT_TRUE(state.clip) << name << " " << state.name;
      unused.erase(state.clip->name());
    }
  }
  // The message is evaluated only when the check fails, so begin() is not dereferenced on an empty
  // set.
  EXPECT_TRUE(unused.empty()) << "no controller plays " << *unused.begin();
}

// Compares whole sets of names, so a missing, misspelt or extra parameter fails alike. Adding a
// parameter to one of these controllers means adding it here too.
TEST_F(AnimationFilesTest, ControllersDeclareTheGameParametersLetterForLetter) {
  std::vector<std::string> player = {"walking", "aiming", "die", "pulling", "throw"};
  // The two dance families count differently: the player's run from dance0 to dance8, the dancer's
  // from idledance1 to idledance7.
  for (int i = 0; i < 9; ++i) player.push_back("dance" + std::to_string(i));
  // The character's cover moves, driven by PlayerAnimHandler on the walls and ledges of the walk.
  const std::vector<std::string> cover = {"leftwall", "rightwall", "firing",  "jumpoverwall",
                                          "running",  "jumpdown",  "landing", "falling"};
  player.insert(player.end(), cover.begin(), cover.end());
  std::vector<std::string> dancer = {"fallback1", "fallback2"};
  for (int i = 1; i <= 7; ++i) dancer.push_back("idledance" + std::to_string(i));
  const std::map<std::string, std::vector<std::string>> expected = {
      {"player", player},
      {"melee", {"walk", "gethit", "die", "attack", "active"}},
      {"idleenemy",
       {"left", "right", "dead", "diveright", "diveleft", "talk", "dance1", "dance2", "dance3",
        "dance4", "fail1", "fail2"}},
      {"dancer", dancer},
      {"cover", cover},
  };
  for (const auto& [name, parameters] : expected) {
    auto controller = AnimationLibrary::Controller(name);
    ASSERT_TRUE(controller) << name;
    std::set<std::string> declared;
    for (const auto& parameter : controller->parameters()) {
      declared.insert(parameter.name);
      // The player's throw is the one trigger expected; all other parameters must be bools, which
      // hold until they are set back.
      const bool trigger = name == "player" && parameter.name == "throw";
      EXPECT_EQ(parameter.type,
                trigger ? engine::ParameterType::Trigger : engine::ParameterType::Bool)
          << name << " " << parameter.name;
    }
    EXPECT_EQ(declared, std::set<std::string>(parameters.begin(), parameters.end())) << name;
  }
}

// Tracks the hand's z position through a throw and compares its value at the release event with
// the furthest it gets.
TEST_F(AnimationFilesTest, PlayerThrowReleasesTheAxeOnceJustBeforeTheArmIsFullyOut) {
  Animator* player = Character("player", "Player");
  engine::Transform* hand = engine::FindBoneBelow(*player->transform(), "RightHand");
  ASSERT_TRUE(hand);
  float handAtRelease = 0.0f;
  // Captures locals by reference, so it is valid only while this test body runs.
  onEvent_ = [&](const std::string& method) {
    if (method != "WeaponThrow") return;
    handAtRelease = hand->position().z;
    player->SetBool("aiming", false);  // as the throw component's release does
  };

  player->SetBool("aiming", true);
  // Lets the change to Aim finish, so the throw starts from the aiming pose.
  world_.Advance(0.5f);
  ASSERT_EQ(player->CurrentStateName(), "Aim");
  player->SetTrigger("throw");
  float reach = -1.0f;
  for (int frame = 0; frame < 60; ++frame) {
    world_.Step();
    reach = std::max(reach, hand->position().z);
  }
  EXPECT_EQ(calls_, std::vector<std::string>{"WeaponThrow"});
  // With a furthest reach of 0.60 the release must come below 0.55; an event at full stretch would
  // fail.
  EXPECT_LT(handAtRelease, reach - 0.05f);  // the arm still comes forward after the release
  world_.Advance(1.0f);
  EXPECT_EQ(player->CurrentStateName(), "Idle");
  // Counted again once the character is back in Idle, to catch a second release late in the throw.
  EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(AnimationFilesTest, EachPlayerDanceIsItsOwnLoopAndDyingEndsIt) {
  std::set<std::string> clips;
  for (int i = 0; i < 9; ++i) {
    Animator* player = Character("player");
    player->SetBool("dance" + std::to_string(i), true);
    // Has to outlast one full pass of every dance plus the change into it, or the loop check below
    // fails; a longer dance clip needs a longer wait.
    world_.Advance(2.5f);
    EXPECT_EQ(player->CurrentStateName(), "Dance" + std::to_string(i));
    EXPECT_GT(player->NormalizedTime(), 1.0f);  // still dancing after a full loop
    const auto& states = player->controller()->states();
    const auto& state = states[player->controller()->FindState(player->CurrentStateName())];
    EXPECT_TRUE(state.loop);
    clips.insert(state.clip->name());
    // Dying is tried on the last dancer only. Its dance8 flag is still set, so Die has to win over
    // a dance that is still asked for.
    if (i == 8) {
      player->SetBool("die", true);
      world_.Advance(0.5f);
      EXPECT_EQ(player->CurrentStateName(), "Die");
    }
  }
  // The set drops duplicates, so two dances sharing a clip would leave fewer than nine.
  EXPECT_EQ(clips.size(), 9u);
}

// Walks one enemy through its states by setting the flags by hand. They are bools, so each has to
// be cleared again before the next state can be expected to hold.
TEST_F(AnimationFilesTest, MeleeEnemyWakesWalksTakesHitsAndDies) {
  Animator* enemy = Character("melee", "Enemy");
  enemy->SetBool("walk", true);  // as the enemy's start-up does; still dormant
  world_.Advance(0.5f);
  EXPECT_EQ(enemy->CurrentStateName(), "Idle");
  enemy->SetBool("active", true);
  world_.Advance(1.0f);
  EXPECT_EQ(enemy->CurrentStateName(), "Walk");

  enemy->SetBool("walk", false);
  enemy->SetBool("gethit", true);
  world_.Advance(0.3f);
  EXPECT_EQ(enemy->CurrentStateName(), "GetHit");
  enemy->SetBool("gethit", false);
  enemy->SetBool("walk", true);
  world_.Advance(0.5f);
  EXPECT_EQ(enemy->CurrentStateName(), "Walk");

  // Hit and death are raised together, as with a fatal blow; the enemy must end in Die and not
  // stay in GetHit.
  enemy->SetBool("walk", false);
  enemy->SetBool("gethit", true);
  enemy->SetBool("die", true);
  world_.Advance(1.0f);
  EXPECT_EQ(enemy->CurrentStateName(), "Die");
}

// With root motion on, the clip itself moves the object, so the test reads the transform's x and
// never sets a position.
TEST_F(AnimationFilesTest, IdleEnemyStepsSidewaysByItsAnimation) {
  Animator* enemy = Character("idleenemy", "Idle");
  enemy->applyRootMotion = true;
  enemy->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));  // facing -Z
  enemy->SetBool("left", true);
  world_.Advance(1.0f);
  EXPECT_EQ(enemy->CurrentStateName(), "Left");
  const float afterLeft = enemy->transform()->position().x;
  EXPECT_GT(afterLeft, 0.5f);  // its own left is the world's +X when it faces -Z

  enemy->SetBool("left", false);
  enemy->SetBool("right", true);
  world_.Advance(2.0f);
  EXPECT_EQ(enemy->CurrentStateName(), "Right");
  // Measured from where the left step ended: from x = 0.8 the enemy has to get below -0.2.
  EXPECT_LT(enemy->transform()->position().x, afterLeft - 1.0f);
}

// Samples every shipped clip at 21 evenly spaced points, both ends included, and measures the
// body's lowest point in each pose. A new clip gets the ground check without any change here; the
// foot check applies once it is listed as standing.
TEST_F(AnimationFilesTest, PosesStayAboveTheGroundAndStandingClipsStandOnIt) {
  // Clips in which a foot is on the ground all the time.
  const std::set<std::string> standing = {
      "idle",           "player_aim",      "player_pull",      "player_throw",
      "melee_idle",     "melee_walk",      "melee_gethit",     "melee_attack",
      "idleenemy_talk", "idleenemy_fail1", "idleenemy_left",   "idleenemy_right",
      "dance_twist",    "dance_floss",     "dance_raise_roof", "dance_disco_point",
      "dance_robot",    "dance_chicken",   "dance_spin",       "cover_fire",
      "cover_leftwall", "cover_rightwall"};
  for (const std::string& name : Shipped(".clip.json")) {
    Animator* animator = Playing(name);
    const float length = animator->controller()->states()[0].length();
    for (int i = 0; i <= 20; ++i) {
      // Play jumps to a fraction of the clip and the zero-length advance poses the bones there
      // without moving time on. For a 2 s clip, i = 5 looks at 0.5 s.
      animator->Play("S", i / 20.0f);
      animator->Advance(0.0f);
      const anim_test::Heights h = anim_test::Measure(*animator->gameObject());
      EXPECT_GT(h.lowest, -0.05f) << name << " sinks into the ground at " << i / 20.0f * length
                                  << " s (" << h.lowestPart << ")";
      if (standing.count(name)) {
        EXPECT_LT(h.lowestFoot, 0.03f) << name << " leaves the ground at " << i / 20.0f * length;
      }
    }
    // Removes the character before the next clip, so they do not pile up in the world.
    engine::Destroy(animator->gameObject());
    world_.Step();
  }
}

}  // namespace
