/*
 * Checks the authored game content, the game scene and its level templates, for the wiring and
 * layout that the game code relies on. Most tests load JSON through the content library into the
 * template scene and read fields, tags, layers and colliders without running anything. One test
 * loads the scene by its build index and lets time pass, to see the level controller build a
 * level, and another clones the camera rig and measures its aim line. The fixture registers the
 * component types and sets the assets folder before anything is loaded, and each test has a world
 * of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "enemies/Boss.h"
#include "enemies/Projectiles.h"
#include "enemies/RangedEnemies.h"
#include "level/GameplayManager.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Objects.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/render/Materials.h"
#include "platform/ui/Button.h"
#include "player/LevelsVariables.h"
#include "state/StaticChecks.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::GameplayManager;

// The authored game scene and templates, built into the template scene where nothing runs.
class GameContentTest : public ::testing::Test {
 protected:
  // The order matters: component types are known and materials loaded before any scene or prefab
  // is read. A constructor can't use ASSERT, so a failed material load is only recorded and the
  // test body still runs.
  GameContentTest() {
    app::RegisterComponentTypes();
    EXPECT_EQ(testing_support::LoadShippedMaterials(), "");
    library().SetAssetsDir(engine::AssetPaths::Root());
  }

  engine::ContentLibrary& library() { return engine::ContentLibrary::Of(world.engine()); }

  // A function that returns a value can't use ASSERT, so a failed load is only recorded here. The
  // result is null when the scene has no such root, which callers check before they follow it.
  GameObject* LoadGameScene() {
    std::string error;
    EXPECT_TRUE(library().LoadScene(*world.engine().templateScene(), "scenes/Game.json", error))
        << error;
    return Root("GameplayManager");
  }

  // Returns the first root with this name, or null, so a root that shares its name with an earlier
  // one can't be reached this way.
  GameObject* Root(const std::string& name) {
    for (GameObject* root : world.engine().templateScene()->GetRootGameObjects())
      if (root->name() == name) return root;
    return nullptr;
  }

  // Splits the path at the first slash: "Canvas/Main Menu/Play" looks up the root "Canvas" and
  // then "Main Menu/Play" below it. A path without a slash names the root itself. A missing root
  // or child gives null.
  GameObject* Find(const std::string& path) {
    const auto slash = path.find('/');
    GameObject* root = Root(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    engine::Transform* found = root->transform()->Find(path.substr(slash + 1));
    return found ? found->gameObject() : nullptr;
  }

  testing_support::TestWorld world;
};

// Every scene reference of the level controller, by its field name.
using RefCheck = std::pair<const char*, std::function<bool(const GameplayManager&)>>;
// Pairs the field's name, turned into a string for the failure message, with a test that the
// reference leads to an object. A renamed field breaks the build here instead of dropping out of
// the check.
#define REF(field)                                                       \
  RefCheck {                                                             \
#field, [](const GameplayManager& m) { return bool(m.field.get()); } \
  }
// The same for a list of references. An empty list counts as unassigned, and so does a list with a
// single null entry, even when its other entries are set.
#define REFS(field)                                         \
  RefCheck {                                                \
#field, [](const GameplayManager& m) {                    \
             if (m.field.empty()) return false;                      \
             for (const auto& ref : m.field)                         \
               if (!ref.get()) return false;                         \
             return true;                                            \
           } \
  }

// Built once, on the first call. The list is kept by hand, so a reference added to the controller
// is not checked until it gets an entry here.
const std::vector<RefCheck>& SceneReferences() {
  static const std::vector<RefCheck> refs = {REF(vcam),
                                             REF(mainCameraRef),
                                             REF(cameraAtLevelEndRef),
                                             REF(camereReferenceForTouchInputs),
                                             REF(mainSunLightObj),
                                             REF(extraSunLightObj),
                                             REF(allLevelGraphicParent),
                                             REF(levelGraphicsStartSpawnPosRef),
                                             REF(waterBackgroundObj),
                                             REF(All_Position_Reference_Objs_Parent),
                                             REF(LevelCompletedExplosionconfettiEfxPosRef),
                                             REF(bulletSpawnPosRef),
                                             REF(bulletDirectionPosRef),
                                             REF(coinCollectEndPosRef2d),
                                             REF(coinCollectEndPosRef3d),
                                             REF(skinMenuContentPosRefObj),
                                             REF(currentLevelTxt),
                                             REF(levelAtGameplayTxt),
                                             REF(totalCoinsTxt),
                                             REF(collectedCoinsTxt),
                                             REF(collectedItemAsCoinTxt),
                                             REF(reviveCountDownTxt),
                                             REF(popUpMsgTxt),
                                             REF(passOrFailTxt),
                                             REF(XPercentCompletedTxt),
                                             REF(cheerUpTxt),
                                             REF(cheerUpTxtBGImage),
                                             REF(playerLifeStatusBarFillImage),
                                             REF(canvasRef),
                                             REF(loadingScreenParent),
                                             REF(mainMenuParent),
                                             REF(settingMenuParent),
                                             REF(skinsMenuParent),
                                             REF(levelsMenuParent),
                                             REF(popUpMsgParent),
                                             REF(levelPassFailMenuParent),
                                             REF(reviveCountDownParent),
                                             REF(PlayerLifeStatusParent),
                                             REF(playerLifeStatusBarParent),
                                             REF(collectedCoinsStatusParent),
                                             REF(collectedItemAsCoinStatusParent),
                                             REF(cheerUpDialogueParent),
                                             REF(settingOnBtn),
                                             REF(settingOffBtn),
                                             REF(soundOnBtn),
                                             REF(soundOffBtn),
                                             REF(vibrateOnBtn),
                                             REF(vibrateOffBtn),
                                             REF(randomColorSkinOnBtn),
                                             REF(randomColorSkinOffBtn),
                                             REF(randomColorSkinWatchAdBlockerImage),
                                             REF(skinBtn),
                                             REF(colorFullSkinBtn),
                                             REF(tutorialTxt),
                                             REF(gameNameTxt),
                                             REF(unlockAllLevelsBtn),
                                             REF(nextLevelBtn),
                                             REF(reviveBtn),
                                             REF(coins2xBtn),
                                             REF(skipLevelBtn),
                                             REF(replayBtn),
                                             REF(axeAimImage),
                                             REF(speedMovingLinesEfx),
                                             REF(quorrelFennickObj_Should_Be_Root_Obj),
                                             REF(levelCycle),
                                             REFS(lowLevelsGraphicsPrefabs),
                                             REFS(playerSkinPrefabs),
                                             REFS(userOnboardingObjs),
                                             REF(ballPopEfx),
                                             REF(coinsBlastEfx),
                                             REF(fireBlastSmallEfx),
                                             REF(fireBlastBigEfx),
                                             REF(plus_1_FlyTxtPrefab2D),
                                             REF(cheerupFlyTxtPrefab2D),
                                             REF(xRewardFlyTxtPrefab2D),
                                             REF(coinGraphicPrefab2D),
                                             REF(bulletPrefab),
                                             REFS(LevelCompletedconfettiExplotionEfx),
                                             REF(skyColorMat)};
  return refs;
}
#undef REF
#undef REFS

TEST_F(GameContentTest, GameSceneAssignsEveryLevelControllerReference) {
  GameObject* holder = LoadGameScene();
  ASSERT_NE(holder, nullptr);
  auto* manager = holder->GetComponent<GameplayManager>();
  ASSERT_NE(manager, nullptr);
  // EXPECT rather than ASSERT, so one run reports every field left unassigned.
  for (const auto& [field, assigned] : SceneReferences())
    EXPECT_TRUE(assigned(*manager)) << field << " is not assigned";
  // REFS is satisfied by a single entry, so the least number of effects needs a check of its own.
  EXPECT_GE(manager->LevelCompletedconfettiExplotionEfx.size(), 6u);
  EXPECT_EQ(manager->progressBarColorGradient.colorKeys().size(), 8u);
  EXPECT_EQ(manager->fogColorGradient.colorKeys().size(), 8u);
  EXPECT_EQ(manager->mainCameraRef->tag(), "MainCamera");
}

// Panels the level start expects hidden are authored hidden, so nothing flashes in the first
// frame; the loading screen covers that frame instead.
TEST_F(GameContentTest, PanelsStartAsTheLevelStartExpects) {
  GameObject* holder = LoadGameScene();
  ASSERT_NE(holder, nullptr);
  const auto& m = *holder->GetComponent<GameplayManager>();
  // activeSelf reads the object's own flag, so a panel is judged by how it was authored itself,
  // whatever the state of its parents. Images are components and are reached through their game
  // object.
  for (const GameObject* hidden :
       {m.settingMenuParent.get(), m.skinsMenuParent.get(), m.levelsMenuParent.get(),
        m.popUpMsgParent.get(), m.levelPassFailMenuParent.get(), m.reviveCountDownParent.get(),
        m.PlayerLifeStatusParent.get(), m.playerLifeStatusBarParent.get(),
        m.collectedCoinsStatusParent.get(), m.collectedItemAsCoinStatusParent.get(),
        m.cheerUpDialogueParent.get(), m.speedMovingLinesEfx.get(), m.settingOffBtn.get(),
        m.axeAimImage->gameObject(), m.waterBackgroundObj.get(),
        m.quorrelFennickObj_Should_Be_Root_Obj.get()})
    EXPECT_FALSE(hidden->activeSelf()) << hidden->name() << " starts shown";
  // The settings buttons are a pair of which one shows at a time: the open button is in this list
  // and the close button in the hidden one above.
  for (const GameObject* shown : {m.loadingScreenParent.get(), m.mainMenuParent.get(),
                                  m.settingOnBtn.get(), m.canvasRef.get()})
    EXPECT_TRUE(shown->activeSelf()) << shown->name() << " starts hidden";
}

// The on button shows while the setting is on, so pressing it turns the setting off.
TEST_F(GameContentTest, ButtonsCallTheLevelControllerWithTheirValues) {
  ASSERT_NE(LoadGameScene(), nullptr);
  // One expected binding: the button's path below its menu, the name of the controller method and
  // the number handed to it.
  struct Case {
    const char* button;
    const char* method;
    int arg;
  };
  const std::string menu = "Canvas/Main Menu/";
  const std::string end = "Canvas/Level Pass Fail Menu/";
  // In each on/off pair the On button carries 0 and the Off button 1. Swapping the two would leave
  // every method name right and still set the wrong value.
  const Case cases[] = {
      {"Play", "PlayBtnFunc", 0},
      {"Settings Open", "SettingMenuOnBtnFunc", 0},
      {"Settings Close", "SettingMenuOffBtnFunc", 0},
      {"Setting Menu/Sound On", "SoundOnAndOffBtnFunc", 0},
      {"Setting Menu/Sound Off", "SoundOnAndOffBtnFunc", 1},
      {"Setting Menu/Vibrate On", "VibrateOnAndOffBtnFunc", 0},
      {"Setting Menu/Vibrate Off", "VibrateOnAndOffBtnFunc", 1},
      {"Random Colour Skin/Random Colour On", "RandomColorSkinBtnFunc", 0},
      {"Random Colour Skin/Random Colour Off", "RandomColorSkinBtnFunc", 1},
      {"Skins", "SkinShowBtnFunc", 0},
      {"Skins Menu/Sheet/Close", "SkinHideBtnFunc", 0},
      {"Levels", "LevelsShowBtnFunc", 0},
      {"Levels Menu/Card/Close", "LevelsHideBtnFunc", 0},
      {"Levels Menu/Card/Unlock All Levels", "UnlockAllLevelsBtnFunc", 0},
  };
  // The method names are compared letter by letter, so "Coins x5" has to stay bound to
  // coins2XBtnFunc although the two numbers differ.
  const Case endCases[] = {{"Revive", "ReviveBtnFunc", 0},
                           {"Next Level", "NextLevelBtnFunc", 0},
                           {"Coins x5", "coins2XBtnFunc", 0},
                           {"Skip Level", "skipLevelBtnFunc", 0},
                           {"Replay", "ReplayBtnFunc", 0}};
  // An ASSERT inside a lambda leaves only the lambda, so a missing button ends its own check and
  // the remaining buttons are still looked at.
  auto check = [&](const std::string& prefix, const Case& c) {
    SCOPED_TRACE(prefix + c.button);
    GameObject* object = Find(prefix + c.button);
    ASSERT_NE(object, nullptr);
    auto* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // Exactly one binding: none would make the button dead, and a second would run another call on
    // the same press.
    ASSERT_EQ(button->onClick.bindings.size(), 1u);
    const engine::MethodBinding& binding = button->onClick.bindings[0];
    EXPECT_TRUE(binding.bound());
    EXPECT_EQ(binding.target->gameObject(), Root("GameplayManager"));
    EXPECT_EQ(binding.method, c.method);
    // A binding authored without an argument is read as 0. It passes for the rows that expect 0
    // and fails for those that expect 1.
    EXPECT_EQ(binding.arg.value_or(0), c.arg);
  };
  for (const Case& c : cases) check(menu, c);
  for (const Case& c : endCases) check(end, c);
}

// The template tests use `file` as the path to load, while the test that builds the levels behind
// the menu uses it only as a label. `name` becomes the suffix of the parameterised test, so it has
// to be unique and made of letters, digits or underscores.
struct LevelCase {
  const char* file;
  bool snow;
  const char* name;
};

class LevelTemplateTest : public GameContentTest,
                          public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTemplateTest, CarriesTheLayoutTheWalkAndThemesNeed) {
  std::string error;
  GameObject* level = library().LoadPrefab(GetParam().file, error);
  ASSERT_NE(level, nullptr) << error;
  auto* layout = level->GetComponent<game::LevelsVariables>();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->isSnowLevels, GetParam().snow);
  // Snow and colourful fog exclude each other, so a template has exactly one of the two flags set.
  EXPECT_EQ(layout->isColorfulFog, !GetParam().snow);
  EXPECT_FALSE(layout->isWaterBackground);
  ASSERT_NE(layout->sideBuildingsParent.get(), nullptr);
  EXPECT_GT(layout->sideBuildingsParent->transform()->childCount(), 4);

  // The reward zone is found by its place as the last child, not by its name: the test that builds
  // the levels reads that same child. An object added after it in the template would be taken for
  // the zone.
  engine::Transform* root = level->transform();
  EXPECT_EQ(root->GetChild(root->childCount() - 1)->gameObject()->name(),
            "Level_End_Mini_Game_Parent");

  // At least two, because the finish line has to lie between the last two. With a single
  // checkpoint, size() - 2 further down would wrap round to a huge index.
  ASSERT_GE(layout->allCheckpoints.size(), 2u);
  // Each checkpoint must lie strictly further along z than the one before, starting from the
  // character. Depths of 10, 40 and 40 would fail at the third, since 40 is not greater than 40.
  // After the loop lastZ holds the last checkpoint's depth, which the finish line is measured
  // against.
  float lastZ = -15.0f;  // where the character is created
  for (const auto& ref : layout->allCheckpoints) {
    ASSERT_NE(ref.get(), nullptr);
    GameObject* checkpoint = ref.get();
    EXPECT_EQ(checkpoint->tag(), "checkpoint");
    // The aim ray tests layer 0 and reports triggers: a trigger there would blind the marker.
    EXPECT_NE(checkpoint->layer(), 0) << checkpoint->name();
    auto* collider = checkpoint->GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr) << checkpoint->name();
    EXPECT_TRUE(collider->isTrigger()) << checkpoint->name();
    const float z = checkpoint->transform()->position().z;
    EXPECT_GT(z, lastZ) << checkpoint->name() << " is not ahead of the one before";
    lastZ = z;
  }

  ASSERT_FALSE(layout->allEnemyGroups.empty());
  for (const auto& group : layout->allEnemyGroups) ASSERT_NE(group.get(), nullptr);

  // One finish line before the last checkpoint, with its (hidden) confetti fountains.
  std::vector<GameObject*> finishes;
  // A std::function, because the lambda has to call itself by name. It visits the whole tree,
  // hidden objects included, so a second finish line nested deep in the scenery is found as well.
  std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
    if (t->gameObject()->tag() == "Finish") finishes.push_back(t->gameObject());
    for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
  };
  walk(root);
  // ASSERT, since finishes[0] is used from here on.
  ASSERT_EQ(finishes.size(), 1u);
  // The same reason as for the checkpoints: the aim ray must not stop at this trigger.
  EXPECT_NE(finishes[0]->layer(), 0);
  const float finishZ = finishes[0]->transform()->position().z;
  // With the last two checkpoints at 60 and 90, a finish line at 75 passes, while one at 60 or at
  // 90 fails because both comparisons are strict.
  EXPECT_LT(finishZ, lastZ);
  EXPECT_GT(finishZ,
            layout->allCheckpoints[layout->allCheckpoints.size() - 2]->transform()->position().z);
  // Only direct children of the finish line are counted, so a fountain nested one level deeper
  // would be missed.
  int fountains = 0;
  for (int i = 0; i < finishes[0]->transform()->childCount(); ++i) {
    GameObject* child = finishes[0]->transform()->GetChild(i)->gameObject();
    if (child->name() != "Finish_Confetti_Fountain") continue;
    ++fountains;
    EXPECT_FALSE(child->activeSelf());
  }
  EXPECT_GE(fountains, 1);
  auto* finishTrigger = finishes[0]->GetComponent<engine::BoxCollider>();
  ASSERT_NE(finishTrigger, nullptr);
  EXPECT_TRUE(finishTrigger->isTrigger());
}

INSTANTIATE_TEST_SUITE_P(
    Templates, LevelTemplateTest,
    ::testing::Values(LevelCase{"prefabs/levels/Level01.json", false, "City"},
                      LevelCase{"prefabs/levels/Level02.json", true, "Snow"},
                      LevelCase{"prefabs/levels/BossLevel01.json", false, "BossCity"},
                      LevelCase{"prefabs/levels/BossLevel02.json", true, "BossSnow"}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// A boss level: the walk and a group or two, then the boss alone in the last group behind its
// wall, with its muzzle clear of its own body; shooters (and a chaser) on the way; in the cycle.
TEST_F(GameContentTest, BossLevelsEndInTheBossFightAndAreInTheCycle) {
  LoadGameScene();
  // A reference into the controller's own list in the template scene, which stays loaded while the
  // templates are compared with it.
  const auto& cycle =
      Root("GameplayManager")->GetComponent<game::GameplayManager>()->lowLevelsGraphicsPrefabs;
  for (const char* file : {"prefabs/levels/BossLevel01.json", "prefabs/levels/BossLevel02.json"}) {
    SCOPED_TRACE(file);
    std::string error;
    GameObject* level = library().LoadPrefab(file, error);
    ASSERT_NE(level, nullptr) << error;
    // Compared by address: the library has to hand back the very object the scene's list refers
    // to, and a second copy of the same template would not count.
    EXPECT_TRUE(std::any_of(cycle.begin(), cycle.end(),
                            [&](const auto& entry) { return entry.get() == level; }));
    auto* layout = level->GetComponent<game::LevelsVariables>();
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->isBossLevel);
    // Two groups at least, so that something stands on the way before the boss's own group.
    ASSERT_GE(layout->allEnemyGroups.size(), 2u);

    GameObject* last = layout->allEnemyGroups.back().get();
    // Checked with ASSERT because the next line takes child 0 as the boss.
    ASSERT_EQ(last->transform()->childCount(), 1) << "the boss stands alone";
    GameObject* bossObject = last->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(bossObject->tag(), "boss");
    auto* boss = bossObject->GetComponent<game::Boss>();
    ASSERT_NE(boss, nullptr);
    ASSERT_GE(boss->myAngles.size(), 2u);
    // The first two angles have to differ, as equal ones would leave no turn between them.
    EXPECT_NE(boss->myAngles[0], boss->myAngles[1]);
    EXPECT_GT(boss->lerpTime, 0.0f);
    EXPECT_LE(boss->lerpTime, 5.0f);
    ASSERT_TRUE(boss->enemyBulletPrefab);
    EXPECT_NE(boss->enemyBulletPrefab->GetComponent<game::BossBullet>(), nullptr);
    EXPECT_EQ(boss->enemyBulletPrefab->tag(), "enemybullet");
    ASSERT_TRUE(boss->pathBlockerWall);
    EXPECT_FALSE(boss->pathBlockerWall->transform()->IsChildOf(last->transform()))
        << "the wall is not one of the group's enemies";
    ASSERT_TRUE(boss->bulletStartPosRef);
    bool trigger = false;
    // Trigger volumes are passed over, since only the solid body could block the boss's own shots.
    // Finding at least one trigger is noted for the check after the loop.
    for (engine::Collider* collider : bossObject->GetComponents<engine::Collider>()) {
      if (collider->isTrigger()) {
        trigger = true;
        continue;
      }
      // The muzzle is brought into the boss's local space, where the box's centre and size are
      // given, so the boss's position and rotation drop out of the comparison.
      const Vector3 muzzle = bossObject->transform()->InverseTransformPoint(
          boss->bulletStartPosRef->transform()->position());
      auto* box = dynamic_cast<engine::BoxCollider*>(collider);
      // The test below only understands boxes, so a solid collider of another shape fails here
      // instead of going unchecked.
      ASSERT_NE(box, nullptr);
      const Vector3 half = box->size() * 0.5f;
      const Vector3 off = muzzle - box->center();
      // A point is outside a box as soon as one axis lies beyond the half size. For a box of size
      // 2, 3, 2 and a muzzle 0, 0.1, 1.4 from its centre, the halves are 1, 1.5, 1 and 1.4 > 1
      // puts it outside. A muzzle exactly on a face counts as inside.
      EXPECT_TRUE(std::fabs(off.x) > half.x || std::fabs(off.y) > half.y ||
                  std::fabs(off.z) > half.z)
          << "the boss's shots would start inside its body";
    }
    EXPECT_TRUE(trigger) << "the player's shots need the trigger volume";

    int shooters = 0;
    // `true` includes inactive objects, so shooters in groups that are still switched off are
    // counted too.
    for (auto* shooter : level->GetComponentsInChildren<game::Enemy_Ai_Custom_CK>(true)) {
      ++shooters;
      EXPECT_EQ(shooter->gameObject()->tag(), "enemyai");
      EXPECT_TRUE(shooter->bulletStartPosRef);
      ASSERT_TRUE(shooter->enemyBulletPrefab);
      EXPECT_NE(shooter->enemyBulletPrefab->GetComponent<game::EnemyBullet>(), nullptr);
    }
    EXPECT_GE(shooters, 1);
    // No least number is asked for here: a level without chasers passes, but any chaser present
    // must have both of its references set.
    for (auto* chaser : level->GetComponentsInChildren<game::Enemy_Ai_Follow_CK>(true)) {
      EXPECT_EQ(chaser->gameObject()->tag(), "enemyai");
      EXPECT_TRUE(chaser->enemyAi);
      EXPECT_TRUE(chaser->enemyCharacter);
    }
    EXPECT_GE(level->GetComponentsInChildren<engine::NavMeshSurface>(true).size(), 1u);
  }
}

// The scene as the game opens it, once per level: the level controller builds the level of the
// cycle and the character behind the main menu, and the loading screen lifts after its second.
TEST_F(GameContentTest, GameSceneBuildsEachTemplateBehindTheMenu) {
  ASSERT_EQ(engine::RegisterBuildScenes(world.engine(), engine::AssetPaths::Root()), "");
  for (const LevelCase& level :
       {LevelCase{"Level01", false, "City"}, LevelCase{"Level02", true, "Snow"}}) {
    SCOPED_TRACE(level.file);
    // The level number is static and picks the template while the scene loads, so it has to be set
    // before LoadSceneAsync. Level 1 gives the city template and level 2 the snow one.
    game::StaticChecks::currentLevel = level.snow ? 2 : 1;
    world.engine().LoadSceneAsync(1);
    // Half a second more than the loading screen stays up, so it must be gone when it is checked
    // below.
    world.Advance(1.5f);

    // Fetched inside the loop, because each load of the scene brings a new controller.
    GameplayManager* manager = GameplayManager::_instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->currentlevelGraphicsObj.get(), nullptr);
    auto* layout = manager->currentlevelGraphicsObj->GetComponent<game::LevelsVariables>();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->isSnowLevels, level.snow);
    engine::Transform* built = manager->currentlevelGraphicsObj->transform();
    // The last child is the reward zone, an order that LevelTemplateTest holds every template to.
    EXPECT_FALSE(built->GetChild(built->childCount() - 1)->gameObject()->activeSelf())
        << "the reward zone opens at the finish line";
    ASSERT_NE(manager->currentSelectedPlayerSkinObject.get(), nullptr);
    const engine::Vector3 start = manager->currentSelectedPlayerSkinObject->transform()->position();
    // The template test measures its checkpoints from this same depth, so the two numbers have to
    // change together.
    EXPECT_FLOAT_EQ(start.z, -15.0f);
    EXPECT_FALSE(manager->loadingScreenParent->activeSelf());
    EXPECT_TRUE(manager->mainMenuParent->activeSelf());
    EXPECT_FALSE(manager->axeAimImage->gameObject()->activeSelf());
  }
}

// The throw goes through the middle of the screen, so the orbit camera keeps the character off
// it: over the whole vertical range of the rig, the line from the camera through the aim point
// passes beside the character's body (its capsule, with room for the axe in hand), not over its
// head or through it.
TEST_F(GameContentTest, TheAimLineFromTheOrbitCameraPassesBesideTheCharacter) {
  LoadGameScene();
  GameObject* authored = Root("Orbit Camera Rig");
  ASSERT_NE(authored, nullptr);
  ASSERT_NE(authored->GetComponent<engine::FreeLookCamera>(), nullptr);
  // Nothing runs in the template scene, so the authored rig is cloned and the clone is the one
  // that is set up and updated.
  GameObject* rigObject = engine::Instantiate(*authored);
  auto* rig = rigObject->GetComponent<engine::FreeLookCamera>();
  // The character stays at the origin. The distances below are taken from the vertical line x = 0,
  // z = 0 and would be wrong if it were moved.
  GameObject* character = world.Create("Character");
  rig->follow = engine::Ref<engine::Transform>(character->transform());
  rig->lookAt = engine::Ref<engine::Transform>(character->transform());
  rig->output = engine::Ref<engine::Transform>(world.Create("Camera")->transform());
  constexpr float kBodyHeight = 1.9f;
  constexpr float kClearance = 0.5f;  // capsule radius 0.35 plus the arm and the axe in hand
  for (float vertical : {0.0f, 0.25f, 0.5f, 0.55f, 0.75f, 1.0f}) {
    SCOPED_TRACE(vertical);
    rig->yAxis.value = vertical;
    // The update gets a time step of 0, in which no easing could take place. Snap comes first so
    // that the pose belongs to this height and not to the one tried before.
    rig->Snap();
    rig->UpdateRig(0.0f);
    const engine::FreeLookPose& pose = rig->pose();
    ASSERT_TRUE(pose.valid);
    float nearest = 1e9f;
    // 201 samples, both ends included, from the camera at i = 0 to the look point at i = 200.
    for (int i = 0; i <= 200; ++i) {
      const Vector3 p = Vector3::Lerp(pose.rawPosition, pose.lookPoint, i / 200.0f);
      // How far the point lies above or below the body, and 0 at body height. With a height of
      // 1.9, y = 2.4 gives 0.5, y = 1 gives 0 and y = -0.2 gives 0.2.
      const float below = std::max({0.0f, -p.y, p.y - kBodyHeight});
      // Joins the sideways distance from the body's axis with the height beyond it. The point
      // (0.6, 2.4, 0.8) is 1.0 to the side and 0.5 above, about 1.12 in all, and clears the limit.
      // The point (0.3, 1, 0.3) is only about 0.42 away and fails.
      nearest = std::min(nearest, std::hypot(std::hypot(p.x, p.z), below));
    }
    EXPECT_GT(nearest, kClearance) << "the reticle would sit on the character";
  }
}

}  // namespace
