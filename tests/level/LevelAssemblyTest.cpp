/*
 * Checks how a level number turns into a level on screen: which template and colour key it picks,
 * where the copy is placed, how fog, cameras, lights and sky are themed, and which character joins
 * it. One wrap-around function, tested first on its own, explains both picks. Tests set the level
 * number and the template's flags before the first step, when the manager builds the copy. After
 * that the template no longer matters, so later changes go to the copy and the theming method is
 * called again by hand.
 */
#include "LevelFixture.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/math/GlmConvert.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "player/LevelsVariables.h"
#include "player/PlayerController.h"
#include "presentation/RotateAround.h"
#include "state/StaticChecks.h"

using namespace engine;
using game::GameplayManager;
using game::LevelsVariables;
using game::StaticChecks;

namespace {

// For a serial of 1 or more the result is (serial - 1) % routine, a zero-based index: 13 in a
// cycle of 12 gives 0, in a cycle of 8 it gives 4, and 100 in a cycle of 12 gives 99 % 12 = 3.
// Serials below 1 give 0 and never a negative index.
TEST(CycleFunction, PositionOfASerialNumberInARepeatingCycle) {
  const struct {
    int serial, routine, expected;
  } cases[] = {
      {1, 5, 0},    {4, 5, 3},  {5, 5, 4}, {6, 5, 0}, {12, 5, 1}, {100, 5, 4},  {0, 5, 0},
      {-3, 5, 0},   {1, 1, 0},  {7, 1, 0}, {0, 1, 0}, {1, 12, 0}, {12, 12, 11}, {13, 12, 0},
      {100, 12, 3}, {13, 8, 4}, {1, 8, 0}, {5, 0, 0},  // a cycle of length 0 is refused
  };
  for (const auto& c : cases)
    EXPECT_EQ(GameplayManager::FindSerialwiseNumOfXByRoutineOfX(c.serial, c.routine), c.expected)
        << "serial " << c.serial << ", routine " << c.routine;
}

// A manager with 12 level templates (template i is named "Level<i>"), 8 fog colours, both
// cameras, both lights, the rig and a sky material.
class LevelAssemblyTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    manager = Manager();
    GameObject* templates = Object("Templates");
    // Only the parent is switched off. Each template keeps its own active flag, so a copy placed
    // under an active parent is visible at once.
    templates->SetActive(false);
    for (int i = 0; i < 12; ++i) {
      const std::string name = "Level" + std::to_string(i);
      GameObject* level = Object(name.c_str(), templates->transform());
      auto* record = level->AddComponent<LevelsVariables>();
      record->sideBuildingsParent = Ref<GameObject>(Object("Sides", level->transform()));
      // Created after "Sides" so that it is the last child; the manager finds the reward zone by
      // position as well as by name.
      Object("Level_End_Mini_Game_Parent", level->transform());
      manager->lowLevelsGraphicsPrefabs.emplace_back(level);
    }
    std::vector<Gradient::ColorKey> keys;
    // Key i has red i/10, which makes every key distinguishable, and the times run evenly from 0
    // to 1. Eight keys against twelve templates let one level number give two different indices.
    for (int i = 0; i < 8; ++i) keys.push_back({Color{i / 10.0f, 0.2f, 0.3f, 1.0f}, i / 7.0f});
    manager->fogColorGradient = Gradient(keys);

    spawn = Object("Spawn");
    // Away from the origin, so a level left at a default position would be noticed.
    spawn->transform()->SetPosition({3, 0, 40});
    manager->levelGraphicsStartSpawnPosRef = Ref<GameObject>(spawn);
    parent = Object("AllLevelGraphics");
    manager->allLevelGraphicParent = Ref<GameObject>(parent);
    manager->waterBackgroundObj = Ref<GameObject>(Object("Water"));

    GameObject* mainCam = Object("Main Camera");
    mainCam->SetTag("MainCamera");
    mainCamera = mainCam->AddComponent<Camera>();
    manager->mainCameraRef = Ref<GameObject>(mainCam);
    levelEndCamera = Object("LevelEndCamera")->AddComponent<Camera>();
    manager->cameraAtLevelEndRef = Ref<GameObject>(levelEndCamera->gameObject());
    manager->mainSunLightObj = Ref<GameObject>(Object("Sun"));
    manager->extraSunLightObj = Ref<GameObject>(Object("ExtraSun"));
    rig = Object("Rig")->AddComponent<FreeLookCamera>();
    manager->vcam = Ref<FreeLookCamera>(rig);
    manager->skyColorMat = std::make_shared<Material>();
  }

  LevelsVariables* Template(int i) {
    return manager->lowLevelsGraphicsPrefabs[i]->GetComponent<LevelsVariables>();
  }
  Color KeyColor(int k) const { return manager->fogColorGradient.colorKeys()[k].color; }
  // The material hands back its colour in another type, so it is converted before being compared
  // with engine colours.
  Color Sky() const { return ToEngine(manager->skyColorMat->GetColor("_Color2")); }

  GameplayManager* manager = nullptr;
  GameObject* spawn = nullptr;
  GameObject* parent = nullptr;
  Camera* mainCamera = nullptr;
  Camera* levelEndCamera = nullptr;
  FreeLookCamera* rig = nullptr;
};

// Level 13 wraps in both cycles: 12 % 12 = 0 picks the template and 12 % 8 = 4 picks the colour.
TEST_F(LevelAssemblyTest, LevelThirteenUsesTemplateZeroWithColourKeyFour) {
  StaticChecks::currentLevel = 13;
  Template(0)->isWaterBackground = true;
  world->Step();

  GameObject* level = manager->currentlevelGraphicsObj.get();
  ASSERT_NE(level, nullptr);
  EXPECT_NE(level, manager->lowLevelsGraphicsPrefabs[0].get()) << "a copy, not the template";
  // rfind with position 0 tests for a prefix, which allows a copy's name to carry a suffix.
  EXPECT_EQ(level->name().rfind("Level0", 0), 0u) << level->name();
  EXPECT_EQ(level->transform()->parent(), parent->transform());
  EXPECT_EQ(level->transform()->position(), (Vector3{3, 0, 40}));
  EXPECT_FALSE(manager->waterBackgroundObj->activeSelf());
  EXPECT_FALSE(level->transform()->Find("Sides")->gameObject()->activeSelf())
      << "water levels hide their side buildings";
  EXPECT_FALSE(level->transform()->Find("Level_End_Mini_Game_Parent")->gameObject()->activeSelf());

  manager->EnableLevelEndGraphicsFunc();
  EXPECT_TRUE(level->transform()->Find("Level_End_Mini_Game_Parent")->gameObject()->activeSelf());
  // No theme flag: grey fog, the level's colour behind both cameras and in the sky.
  EXPECT_EQ(RenderSettings::fogColor(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(mainCamera->backgroundColor, KeyColor(4));
  EXPECT_EQ(Sky(), KeyColor(4));
}

TEST_F(LevelAssemblyTest, RewardZoneIsOnlyTheLastChildWithItsName) {
  StaticChecks::currentLevel = 2;
  // The extra child pushes the reward zone out of last place. Both the hiding at level start and
  // the explicit disable call then leave it visible.
  GameObject* lastOther = Object("Scenery", manager->lowLevelsGraphicsPrefabs[1]->transform());
  (void)lastOther;
  world->Step();
  Transform* level = manager->currentlevelGraphicsObj->transform();
  EXPECT_TRUE(level->Find("Level_End_Mini_Game_Parent")->gameObject()->activeSelf());
  manager->DisableLevelEndGraphicsFunc();
  EXPECT_TRUE(level->Find("Level_End_Mini_Game_Parent")->gameObject()->activeSelf());
  EXPECT_TRUE(level->Find("Sides")->gameObject()->activeSelf());
}

// Walks the themes in order of precedence: snow, colourful fog, castle, plain. Higher flags are
// cleared one at a time while the castle flag stays set, so each step shows which theme wins over
// it.
TEST_F(LevelAssemblyTest, ThemeRows) {
  StaticChecks::currentLevel = 3;  // template 2, colour key 2
  // Read before the first step, because the snow theme must leave the main camera's far plane and
  // background as they were.
  const float mainFar = mainCamera->farClipPlane;
  const Color mainBackground = mainCamera->backgroundColor;
  Template(2)->isSnowLevels = true;
  Template(2)->isCastleLevel = true;  // snow comes first
  world->Step();
  EXPECT_FLOAT_EQ(mainCamera->farClipPlane, mainFar);
  EXPECT_FLOAT_EQ(levelEndCamera->farClipPlane, 75.0f);
  EXPECT_FLOAT_EQ(rig->lens.farClipPlane, 75.0f);
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 55.0f);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 75.0f);
  EXPECT_EQ(RenderSettings::fogColor(), Color::white());
  EXPECT_EQ(mainCamera->backgroundColor, mainBackground);
  EXPECT_TRUE(manager->extraSunLightObj->activeSelf());

  // The record of the running copy; BackgroundColorSetterFunc reads its flags afresh on each call.
  LevelsVariables* level = manager->currentlevelGraphicsObj->GetComponent<LevelsVariables>();
  level->isSnowLevels = false;
  level->isColorfulFog = true;
  manager->BackgroundColorSetterFunc();
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 150.0f);
  EXPECT_EQ(RenderSettings::fogColor(), KeyColor(2));
  EXPECT_EQ(mainCamera->backgroundColor, KeyColor(2));
  EXPECT_EQ(levelEndCamera->backgroundColor, KeyColor(2));
  EXPECT_EQ(Sky(), KeyColor(2));

  level->isColorfulFog = false;  // castle
  manager->BackgroundColorSetterFunc();
  EXPECT_FALSE(manager->extraSunLightObj->activeSelf());
  EXPECT_TRUE(manager->mainSunLightObj->activeSelf());
  for (float farClip :
       {mainCamera->farClipPlane, levelEndCamera->farClipPlane, rig->lens.farClipPlane})
    EXPECT_FLOAT_EQ(farClip, 90.0f);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 90.0f);
  EXPECT_EQ(mainCamera->backgroundColor, Color::white());
  EXPECT_EQ(Sky(), Color::white());

  level->isCastleLevel = false;  // the next level start, on a plain level
  manager->BackgroundColorSetterFunc();
  // The castle theme switched this light off, so a later theme has to switch it on again or the
  // next level would stay darker.
  EXPECT_TRUE(manager->extraSunLightObj->activeSelf());
}

TEST_F(LevelAssemblyTest, PlayerCharacterFromTheSelectedSkinIsReplacedOnAnotherChoice) {
  GameObject* skins = Object("Skins");
  skins->SetActive(false);
  for (const char* name : {"Skin0", "Skin1"}) {
    GameObject* skin = Object(name, skins->transform());
    // The skins' own position differs from the start position, so (0, 0, -15) below must come from
    // the loading code.
    skin->transform()->SetPosition({9, 9, 9});
    skin->AddComponent<game::PlayerController>();
    manager->playerSkinPrefabs.emplace_back(skin);
  }
  auto* view = Object("LevelEndView")->AddComponent<game::RotateAround>();
  StaticChecks::currentLevel = 1;
  StaticChecks::currentSelectedSkin = 1;
  world->Step();

  // Held as a Ref because it turns false once its object is destroyed, which a raw pointer could
  // not show.
  Ref<GameObject> first = manager->currentSelectedPlayerSkinObject;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name().rfind("Skin1", 0), 0u);
  EXPECT_EQ(first->transform()->position(), (Vector3{0, 0, -15}));
  EXPECT_EQ(rig->follow.get(), first->transform());
  EXPECT_EQ(rig->lookAt.get(), first->transform());
  EXPECT_EQ(view->target.get(), first.get());

  // A new choice takes effect only through the calls below. Until the next step the old and the
  // new character exist side by side.
  StaticChecks::currentSelectedSkin = 0;
  manager->RefreshVcamTargetObjFunc();
  manager->LoadPlayerGraphicsFunc();
  EXPECT_TRUE(first) << "the old character goes at the end of the frame";
  world->Step();
  EXPECT_FALSE(first);
  GameObject* second = manager->currentSelectedPlayerSkinObject.get();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->name().rfind("Skin0", 0), 0u);
  EXPECT_EQ(second->transform()->position(), (Vector3{0, 0, -15}));
  EXPECT_EQ(view->target.get(), second);
  // The instance must be the new character even though the old one was destroyed after the new one
  // was created.
  EXPECT_EQ(game::PlayerController::_instance(), second->GetComponent<game::PlayerController>());
}

}  // namespace
