/*
 * Checks the enemies that perform rather than attack: idle ones that pace between markers, react
 * to a hit or a loss and dance, and dancers coloured from the progress bar. The first part tests
 * the choice of hat and tools by level on plain objects; the rest instantiates the shipped prefabs
 * and reads the animator's bool parameters as the visible outcome. Trigger handlers are called
 * directly, and the delayed reactions are reached by advancing the world. Static state in
 * StaticChecks links the enemies to each other and to the level, so its values must be set before
 * the step that is meant to see them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "enemies/PerformingEnemies.h"
#include "level/GameplayManager.h"
#include "platform/anim/Animator.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "state/StaticChecks.h"
#include "support/TestWorld.h"

namespace enemies_test {
namespace {

using engine::GameObject;
using game::DancingEnemyAnimatorHandler;
using game::SmartAiEnemyAnimatorHandler;
using game::StaticChecks;

// ---- hats and tools by level -------------------------------------------------------------

struct DressCase {
  // The lists hold the slot indexes expected to be active, in ascending order, since the test
  // collects them by counting up from 0. An empty list means that every slot must be off.
  int level;
  std::vector<int> hats;
  std::vector<int> tools;
};

class DressTest : public ::testing::TestWithParam<DressCase> {
 protected:
  testing_support::TestWorld world;
};

TEST_P(DressTest, ShowsTheHatAndToolsOfTheLevelWithFourHats) {
  const DressCase& c = GetParam();
  std::vector<engine::Ref<GameObject>> hats, tools;
  for (int i = 0; i < 4; ++i) {
    hats.emplace_back(world.Create("Hat"));
    tools.emplace_back(world.Create("Tool"));
  }
  game::DressPerformerForLevel(hats, tools, c.level);
  std::vector<int> shownHats, shownTools;
  for (int i = 0; i < 4; ++i) {
    if (hats[static_cast<size_t>(i)]->activeSelf()) shownHats.push_back(i);
    if (tools[static_cast<size_t>(i)]->activeSelf()) shownTools.push_back(i);
  }
  EXPECT_EQ(shownHats, c.hats) << "level " << c.level;
  EXPECT_EQ(shownTools, c.tools) << "level " << c.level;
}

// Levels 1 and 9 lie below the first hat at 10. From there the listed hats repeat every four
// levels: 12, 16 and 20 share hat 2 and tool 0, and 13 wears nothing. Levels 18 to 20 add the tool
// of slot 3, so level 20 shows tools 0 and 3 together.
INSTANTIATE_TEST_SUITE_P(Levels, DressTest,
                         ::testing::Values(DressCase{1, {}, {}}, DressCase{9, {}, {}},
                                           DressCase{10, {0}, {}}, DressCase{11, {1}, {}},
                                           DressCase{12, {2}, {0}}, DressCase{13, {}, {}},
                                           DressCase{16, {2}, {0}}, DressCase{18, {0}, {3}},
                                           DressCase{19, {1}, {3}}, DressCase{20, {2}, {0, 3}}));

TEST(DressEdgeTest, MissingSlotsAreSkippedWithALogLine) {
  testing_support::TestWorld world;
  engine::Log::Clear();
  std::vector<engine::Ref<GameObject>> none;
  game::DressPerformerForLevel(none, none, 12);  // no hats: nothing to pick from
  std::vector<engine::Ref<GameObject>> hats{world.Create("Hat 0"), world.Create("Hat 1"),
                                            world.Create("Hat 2")};
  game::DressPerformerForLevel(hats, none, 12);  // k = 2: hat 1, which is there
  EXPECT_TRUE(hats[1]->activeSelf());
  game::DressPerformerForLevel(hats, none, 21);  // k = 2 again, from 16 the tool of slot 3
  // The tool list is empty, so the call has to name the slot in the log and carry on instead of
  // indexing into the list.
  EXPECT_TRUE(engine::Log::Contains("no tool in slot 3"));
}

// ---- the shipped performers ---------------------------------------------------------------

class PerformerTest : public ::testing::Test {
 protected:
  // Component types and materials are registered before any prefab is loaded, because the prefabs
  // are built from them. EXPECT is used since gtest's fatal assertions cannot be used in a
  // constructor.
  PerformerTest() {
    app::RegisterComponentTypes();
    EXPECT_EQ(testing_support::LoadShippedMaterials(), "");
    engine::ContentLibrary::Of(world.engine()).SetAssetsDir(engine::AssetPaths::Root());
    manager = world.Create("GameplayManager")->AddComponent<game::GameplayManager>();
    // Three pure colours as keys, so the dancer test can compare the colours worn with exact
    // values.
    manager->progressBarColorGradient =
        engine::Gradient({{{1, 0, 0, 1}, 0.0f}, {{0, 1, 0, 1}, 0.5f}, {{0, 0, 1, 1}, 1.0f}});
    // Static, so it would otherwise carry over from an earlier test; level 1 has neither hat nor
    // tool.
    StaticChecks::currentLevel = 1;
  }

  GameObject* Spawn(const std::string& file, engine::Vector3 at = {}) {
    std::string error;
    GameObject* tmpl = engine::ContentLibrary::Of(world.engine()).LoadPrefab(file, error);
    EXPECT_NE(tmpl, nullptr) << error;
    // The tilted placement shows which angles an idle enemy keeps when it sets its heading: from
    // (10, 40, 0) the heading test expects (10, 180, 0), so the pitch stays and the yaw is
    // replaced.
    return engine::Instantiate(*tmpl, at, engine::Quaternion::Euler(10, 40, 0));
  }
  SmartAiEnemyAnimatorHandler* Idle(engine::Vector3 at = {}) {
    return Spawn("prefabs/enemies/IdleEnemy.json", at)->GetComponent<SmartAiEnemyAnimatorHandler>();
  }
  static engine::Animator& Anim(engine::Component* c) {
    return *c->gameObject()->GetComponent<engine::Animator>();
  }
  // True only with "talk" on, "left" off and exactly one of the four dances on, so two dances at
  // once count as a failure too.
  static bool Dancing(engine::Component* c) {
    int dances = 0;
    for (const char* d : {"dance1", "dance2", "dance3", "dance4"})
      dances += Anim(c).GetBool(d) ? 1 : 0;
    return Anim(c).GetBool("talk") && dances == 1 && !Anim(c).GetBool("left");
  }
  // Takes the dance away again, so a second reaction would show.
  static void StopDance(engine::Component* c) {
    for (const char* d : {"talk", "dance1", "dance2", "dance3", "dance4"})
      Anim(c).SetBool(d, false);
  }
  // The tag doubles as the object's name. The tests pass its collider straight to OnTriggerEnter,
  // so its position does not matter.
  static GameObject* Tagged(testing_support::TestWorld& world, const char* tag) {
    GameObject* object = world.Create(tag);
    object->SetTag(tag);
    object->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    return object;
  }
  // The body colours: every renderer of the body that is not a hat or a tool.
  static std::set<std::vector<float>> BodyColours(engine::Component* c) {
    // Colours are stored as float vectors because a std::set needs an ordering, which vectors
    // provide. A set of one entry means that the head and torso match exactly.
    std::set<std::vector<float>> colours;
    engine::Transform* body = c->transform()->Find("ai_character_mesh");
    for (auto* mesh : body->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
      if (mesh->gameObject()->name() != "HeadMesh" && mesh->gameObject()->name() != "TorsoMesh")
        continue;
      const engine::Color k = mesh->color();
      colours.insert({k.r, k.g, k.b, k.a});
    }
    return colours;
  }

  testing_support::TestWorld world;
  game::GameplayManager* manager = nullptr;
};

TEST_F(PerformerTest, IdleEnemyStartsInItsBystanderColourPacingLeftAndFacingItsSetHeading) {
  // Level 20 shows a hat and two tools at once, hat 2 with tools 0 and 3, as in the table above.
  StaticChecks::currentLevel = 20;
  // Raised beforehand, so that the start of the enemy can be seen to lower it.
  StaticChecks::enemyHitted = true;
  auto* idle = Idle();
  world.Step();
  EXPECT_FALSE(StaticChecks::enemyHitted) << "a starting idle enemy lowers the hit flag";
  const engine::Color paint = idle->bodyColor;
  EXPECT_EQ(BodyColours(idle),
            (std::set<std::vector<float>>{{paint.r, paint.g, paint.b, paint.a}}));
  // Measures how far red stands above the stronger of the other two channels: pure red gives 1 - 0
  // = 1 and fails, any grey gives 0 and passes.
  EXPECT_LT(paint.r - std::max(paint.g, paint.b), 0.2f)
      << "a bystander does not wear the red of the enemies that come at the character";
  ASSERT_EQ(idle->ai_Hats.size(), 4u);
  ASSERT_EQ(idle->ai_Tools.size(), 4u);
  EXPECT_TRUE(idle->ai_Hats[2]->activeSelf());
  EXPECT_TRUE(idle->ai_Tools[0]->activeSelf());
  EXPECT_TRUE(idle->ai_Tools[3]->activeSelf());
  for (auto* mesh : idle->ai_Hats[2]->GetComponentsInChildren<engine::MeshRenderer>())
    EXPECT_NE(mesh->color(), engine::Color(1, 0, 0, 1)) << "hats keep their own colour";

  EXPECT_TRUE(Anim(idle).GetBool("left"));
  for (const char* off : {"right", "dead", "diveright", "diveleft", "talk", "dance1", "fail1"})
    EXPECT_FALSE(Anim(idle).GetBool(off)) << off;
  const engine::Vector3 heading = idle->initialRotation().eulerAngles();
  EXPECT_NEAR(heading.x, 10.0f, 1e-3f);
  EXPECT_NEAR(heading.y, 180.0f, 1e-3f);
  EXPECT_NEAR(heading.z, 0.0f, 1e-3f);
}

TEST_F(PerformerTest, MarkersSteerUntilTheFirstDance) {
  auto* idle = Idle();
  world.Step();
  // A marker sends the enemy away from its own side: "left" switches on the walk to the right, and
  // "right" the walk to the left.
  idle->OnTriggerEnter(*Tagged(world, "left")->GetComponent<engine::Collider>());
  EXPECT_TRUE(Anim(idle).GetBool("right"));
  EXPECT_FALSE(Anim(idle).GetBool("left"));
  EXPECT_NEAR(idle->transform()->eulerAngles().y, 180.0f, 1e-3f) << "turned to its heading";
  idle->OnTriggerEnter(*Tagged(world, "right")->GetComponent<engine::Collider>());
  EXPECT_TRUE(Anim(idle).GetBool("left"));
  EXPECT_FALSE(Anim(idle).GetBool("right"));

  StaticChecks::canCheckForGameOver = false;  // the loss starts the dance
  world.Step();
  EXPECT_FALSE(idle->canLeftRightTrigger());
  idle->OnTriggerEnter(*Tagged(world, "left")->GetComponent<engine::Collider>());
  EXPECT_FALSE(Anim(idle).GetBool("right")) << "the markers no longer steer";
}

TEST_F(PerformerTest, APuckHitMakesEveryIdleEnemyDanceOnceHalfASecondLater) {
  auto* struck = Idle();
  auto* other = Idle({4, 0, 0});
  world.Step();
  // Only one enemy is touched. The other can learn of the hit only through shared state, which is
  // why enemyHitted is checked along with both dances.
  struck->OnTriggerEnter(*Tagged(world, "puck")->GetComponent<engine::Collider>());
  EXPECT_TRUE(Anim(struck).GetBool("dead"));
  EXPECT_FALSE(Anim(struck).GetBool("left"));
  EXPECT_FALSE(struck->canLeftRightTrigger());
  // Samples at 0.4 s and 0.6 s bracket the half second, so neither check depends on the exact
  // frame.
  world.Advance(0.4f);
  EXPECT_FALSE(Dancing(other));
  world.Advance(0.2f);
  EXPECT_TRUE(StaticChecks::enemyHitted);
  EXPECT_TRUE(Dancing(struck));
  EXPECT_TRUE(Dancing(other));
  EXPECT_FALSE(Anim(struck).GetBool("dead"));

  // 1.5 s into the dance each turns back to its heading, and dances on.
  other->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  // The dance began about 0.5 s after the hit and the clock stands at 0.6 s, so this reaches 2.2
  // s, past the turn due at about 2.0 s. The yaw of 90 set above makes the return to 180 visible.
  world.Advance(1.6f);
  EXPECT_NEAR(other->transform()->eulerAngles().y, 180.0f, 1e-3f);
  StopDance(struck);
  StopDance(other);
  StaticChecks::canCheckForGameOver = false;  // a loss with the hit flag up changes nothing
  world.Advance(1.0f);
  EXPECT_FALSE(Dancing(struck));
  EXPECT_FALSE(Dancing(other));
}

TEST_F(PerformerTest, ThePlayersLossMakesThemDanceOnceEvenAfterARevive) {
  auto* a = Idle();
  auto* b = Idle({4, 0, 0});
  world.Step();
  StaticChecks::canCheckForGameOver = false;
  world.Step();
  EXPECT_TRUE(Dancing(a));
  EXPECT_TRUE(Dancing(b));
  EXPECT_TRUE(a->isGameover());
  StopDance(a);
  StopDance(b);
  StaticChecks::canCheckForGameOver = true;  // revived
  // A frame has to run with the flag up again, so that the enemies see the second loss as a new
  // change and not as the first one continuing.
  world.Step();
  StaticChecks::canCheckForGameOver = false;  // lost again
  world.Advance(0.5f);
  EXPECT_FALSE(Dancing(a));
  EXPECT_FALSE(Dancing(b));
}

TEST_F(PerformerTest, TheDiveFallsThenFailsAndRaisesTheHitFlag) {
  auto* idle = Idle();
  world.Step();
  // Fixes the side of the dive: with righthand set, "diveright" is expected and "diveleft" must
  // stay off.
  idle->righthand = true;
  idle->DiveRandomAtLevelCompletedFunc();
  EXPECT_TRUE(Anim(idle).GetBool("diveright"));
  EXPECT_FALSE(Anim(idle).GetBool("diveleft"));
  world.Advance(0.55f);
  EXPECT_FALSE(Anim(idle).GetBool("diveright"));
  EXPECT_TRUE(StaticChecks::enemyHitted);
  world.Advance(0.5f);
  EXPECT_TRUE(Anim(idle).GetBool("talk"));
  // Either fail animation is accepted, but the two bools must differ, so exactly one of them is
  // on.
  EXPECT_NE(Anim(idle).GetBool("fail1"), Anim(idle).GetBool("fail2"));
}

TEST_F(PerformerTest, DancersShareTheSecondDanceAndWearProgressBarColours) {
  std::vector<DancingEnemyAnimatorHandler*> dancers;
  // Twelve dancers make a single shared colour unlikely: with three equally likely colours it
  // happens about once in 177,000 runs, 3 * (1/3)^12.
  for (int i = 0; i < 12; ++i)
    dancers.push_back(Spawn("prefabs/enemies/DancingEnemy.json", {static_cast<float>(i), 0, 0})
                          ->GetComponent<DancingEnemyAnimatorHandler>());
  world.Step();
  // The same three keys the fixture gives the gradient. Exact matches are required, so a colour
  // blended between two keys fails.
  const std::set<std::vector<float>> keys{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  std::set<std::vector<float>> worn;
  for (auto* dancer : dancers) {
    EXPECT_TRUE(Anim(dancer).GetBool("idledance2"));
    EXPECT_FALSE(Anim(dancer).GetBool("idledance1"));
    const auto colours = BodyColours(dancer);
    ASSERT_EQ(colours.size(), 1u) << "one colour for the whole body";
    EXPECT_TRUE(keys.count(*colours.begin()));
    worn.insert(*colours.begin());
    EXPECT_FALSE(dancer->ai_Hats[0]->activeSelf()) << "level 1 wears nothing";
  }
  EXPECT_GT(worn.size(), 1u) << "the colour is drawn for each dancer";
}

TEST_F(PerformerTest, ADancerWithoutGradientColoursSaysSoAndStillDances) {
  manager->progressBarColorGradient = engine::Gradient();
  // The number is static and so shared by all dancers. It lies outside 1 to 7, the dances checked
  // below, so none of them may be switched on.
  DancingEnemyAnimatorHandler::randomAnimNum = 9;  // selects no dance
  engine::Log::Clear();
  auto* dancer =
      Spawn("prefabs/enemies/DancingEnemy.json")->GetComponent<DancingEnemyAnimatorHandler>();
  world.Step();
  EXPECT_TRUE(engine::Log::Contains("no progress-bar colours"));
  for (int i = 1; i <= 7; ++i) EXPECT_FALSE(Anim(dancer).GetBool("idledance" + std::to_string(i)));
}

}  // namespace
}  // namespace enemies_test
