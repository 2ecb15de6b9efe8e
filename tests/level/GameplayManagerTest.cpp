/*
 * Plays a GameplayManager through level start, play, revive, settings and aiming in a simulated
 * world, then checks the visible pieces, the static flags and the saved settings. The base fixture
 * only wires references; the manager starts on the first world step, so a test changes
 * StaticChecks or the level template before that step and calls button methods after it. A second
 * fixture adds a camera, an orbit rig and a thrower for the aim marker. Time moves only through
 * Step and Advance, which lets the tests sample just before and just after a delay ends.
 */
#include "LevelFixture.h"
#include "enemies/EnemyController.h"
#include "enemies/GranadeMeshTrigger.h"
#include "enemies/SmallEnemyController.h"
#include "platform/audio/SoundManager.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/camera/FreeLookCollider.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/sdk/ScriptedAnalyticsSdk.h"
#include "platform/sdk/ScriptedWebClient.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "player/LevelsVariables.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"
#include "presentation/OrbitCameraShake.h"
#include "progression/LevelsHandler.h"
#include "state/StaticChecks.h"

using namespace engine;
using game::GameplayManager;
using game::StaticChecks;

namespace {

// A manager with its menu pieces and one level whose layout record the test may flag.
class GameplayManagerTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    manager = Manager();
    // The braced list deduces one element type, so every field here must be a Ref<GameObject>; the
    // text fields are wired separately below. Each field gets an object of its own, so showing one
    // piece cannot make the check on another pass.
    for (auto* field :
         {&manager->loadingScreenParent, &manager->mainMenuParent,
          &manager->collectedCoinsStatusParent, &manager->collectedItemAsCoinStatusParent,
          &manager->soundOnBtn, &manager->soundOffBtn, &manager->vibrateOnBtn,
          &manager->vibrateOffBtn, &manager->reviveCountDownParent, &manager->popUpMsgParent,
          &manager->canvasRef})
      *field = Ref<GameObject>(Object("Piece"));
    manager->levelAtGameplayTxt = Ref<Text>(UiPiece<Text>("LevelAtGameplay"));
    manager->currentLevelTxt = Ref<Text>(UiPiece<Text>("CurrentLevel"));
    manager->reviveCountDownTxt = Ref<Text>(UiPiece<Text>("ReviveCountDown"));
    manager->popUpMsgTxt = Ref<Text>(UiPiece<Text>("PopUp"));
    manager->totalCoinsTxt = Ref<Text>(UiPiece<Text>("TotalCoins"));

    GameObject* level = Object("LevelTemplate");
    // The template stays hidden; what the player sees is a copy the manager makes at level start.
    level->SetActive(false);
    level->AddComponent<game::LevelsVariables>();
    manager->lowLevelsGraphicsPrefabs.emplace_back(level);
    manager->fogColorGradient = Gradient({{Color::white(), 0.0f}});
    manager->progressBarColorGradient = Gradient({{Color::white(), 0.0f}});
    // With one template and one colour key both cycles have length 1, so level 4, like any other
    // level, lands on index 0 of each.
    StaticChecks::currentLevel = 4;
  }
  // Gives the record on the template, not the one on the running level. A flag set here reaches
  // the level only when it is set before the first step, because the level is copied then.
  game::LevelsVariables* LevelTemplate() {
    return manager->lowLevelsGraphicsPrefabs[0]->GetComponent<game::LevelsVariables>();
  }
  bool Shown(const Ref<GameObject>& object) const { return object->activeSelf(); }

  GameplayManager* manager = nullptr;
};

TEST_F(GameplayManagerTest, LevelStartBuildsTheMenuBehindAOneSecondLoadingScreen) {
  world->Step();
  EXPECT_EQ(GameplayManager::_instance(), manager);
  EXPECT_TRUE(Shown(manager->loadingScreenParent));
  EXPECT_FALSE(Shown(manager->collectedCoinsStatusParent));
  EXPECT_EQ(manager->currentLevelTxt->text, "Level 4");
  EXPECT_EQ(manager->levelAtGameplayTxt->text, "Level 4");
  // The gameplay label already has its text at level start although its object is still hidden.
  EXPECT_FALSE(manager->levelAtGameplayTxt->gameObject()->activeSelf());
  EXPECT_TRUE(manager->canRevive);
  EXPECT_TRUE(manager->can2xCoins);
  EXPECT_EQ(manager->rewardReachedByNumberX, 0);
  // Fatal on a mismatch, because the next check indexes element 9.
  ASSERT_EQ(manager->cheerUpDialogues.size(), 12u);
  EXPECT_EQ(manager->cheerUpDialogues[9], "PERFECT!");
  EXPECT_EQ(manager->totalCoinsTxt->text, "5000000");
  auto& analytics = dynamic_cast<ScriptedAnalyticsSdk&>(Sdk::Current().Analytics());
  EXPECT_EQ(analytics.InitializeCalls(), 1);

  // A tenth of a second past the one-second delay, so frame rounding cannot leave the screen up.
  world->Advance(1.1f);
  EXPECT_FALSE(Shown(manager->loadingScreenParent));
  // The end of this loading screen does not give the player control; that takes a press of Play.
  EXPECT_FALSE(StaticChecks::canManualControl);
}

TEST_F(GameplayManagerTest, LevelOneHidesTheOnboardingAndASkipShowsItsPopUp) {
  StaticChecks::currentLevel = 1;
  StaticChecks::canShowLevelSkipPopup = true;
  GameObject* hint = Object("Hint");
  manager->userOnboardingObjs.emplace_back(hint);
  world->Step();
  EXPECT_FALSE(hint->activeSelf());
  // The request is a one-time flag: level start clears it when it shows the message.
  EXPECT_FALSE(StaticChecks::canShowLevelSkipPopup);
  EXPECT_TRUE(Shown(manager->popUpMsgParent));
  EXPECT_EQ(manager->popUpMsgTxt->text, "Level Successfully Skiped");
}

// The parameter is the level's boss flag, so the same play sequence runs once for a boss level and
// once for a plain one.
class GameplayManagerPlayTest : public GameplayManagerTest,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(GameplayManagerPlayTest, PlayShowsTheLoadingScreenAndHandsOverControlAfterAFewTenths) {
  const bool boss = GetParam();
  LevelTemplate()->isBossLevel = boss;
  // The rig is present in both runs, so a missing shake on the plain level comes from the flag and
  // not from a missing component.
  Object("Rig")->AddComponent<game::OrbitCameraShake>();
  world->Advance(1.5f);  // the level start's loading screen is over
  manager->PlayBtnFunc();
  EXPECT_TRUE(Shown(manager->loadingScreenParent));
  EXPECT_FALSE(Shown(manager->mainMenuParent));
  EXPECT_TRUE(Shown(manager->collectedCoinsStatusParent));
  EXPECT_TRUE(Shown(manager->collectedItemAsCoinStatusParent));
  auto& analytics = dynamic_cast<ScriptedAnalyticsSdk&>(Sdk::Current().Analytics());
  // Exactly one event also proves that level start itself reports none; the check is fatal because
  // element 0 is read next.
  ASSERT_EQ(analytics.Events().size(), 1u);
  EXPECT_EQ(analytics.Events()[0].status, ProgressionStatus::Start);
  EXPECT_EQ(analytics.Events()[0].level, 4);

  // The two advances bracket the hand-over: at 0.25 s the screen is still up and control is off,
  // at 0.35 s both have changed.
  world->Advance(0.25f);
  EXPECT_FALSE(StaticChecks::canManualControl);
  EXPECT_TRUE(Shown(manager->loadingScreenParent));
  world->Advance(0.1f);
  EXPECT_TRUE(StaticChecks::canManualControl);
  EXPECT_FALSE(Shown(manager->loadingScreenParent));
  EXPECT_EQ(Log::Contains("OrbitCameraShake: shake"), boss);
}

INSTANTIATE_TEST_SUITE_P(GameplayManager, GameplayManagerPlayTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // Names the two runs in the test report in place of the default index
                           // suffix.
                           return info.param ? "BossLevel" : "PlainLevel";
                         });

// The multiplier is still the 0 that level start put in rewardReachedByNumberX, since nothing
// reached a reward here, hence "x0" in the log.
TEST_F(GameplayManagerTest, ThePKeyFinishesTheLevelWithTheMultiplierItHolds) {
  world->Advance(1.5f);
  manager->PlayBtnFunc();
  world->Advance(0.5f);
  // Control must really be on before the key press; otherwise finding it off afterwards would
  // prove nothing.
  ASSERT_TRUE(StaticChecks::canManualControl);
  PressKey(KeyCode::P);
  EXPECT_TRUE(StaticChecks::isLevelFinish);
  EXPECT_FALSE(StaticChecks::canManualControl);
  EXPECT_TRUE(Log::Contains("GameplayManager: level-end reward x0"));
}

// The old OpenGL ES 2.0 phones' branch is gone (the UI needs OpenGL ES 3.0): such a device name
// no longer changes the vibration setting or the physics step.
TEST_F(GameplayManagerTest, AnOldGraphicsNameChangesNoSetting) {
  // Together these flags describe an Android device outside the editor, and they are set before
  // the first step so that level start already sees them.
  StaticChecks::runningOnAndroid = true;
  StaticChecks::runningOnIOS = false;
  StaticChecks::runningInEditor = false;
  StaticChecks::deviceGraphicApi = "OpenGL ES 2.0 build 1.2";
  world->Step();
  manager->PlayBtnFunc();
  EXPECT_EQ(StaticChecks::vibrateOnOrOff, 1);
  // The default is 1, so this passes whether the key is absent or saved as 1 and fails only if
  // something stored another value.
  EXPECT_EQ(world->store().GetInt("vibrateOnOrOff", 1), 1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(GameplayManagerTest, ReviveCountsDownOneSecondApartThenHandsBackControl) {
  Object("Player")->AddComponent<game::PlayerController>();
  world->Step();
  // Control is forced off so that its return at the end can only come from the countdown.
  StaticChecks::canManualControl = false;
  // The coroutine runs up to its first wait inside StartCoroutine, which is why the panel is
  // checked without a step in between. The second argument is the time between two texts.
  manager->StartCoroutine(manager->DelayGameplayManager("revive", 1.0f));
  EXPECT_TRUE(Shown(manager->reviveCountDownParent));
  // Samples fall in the middle of each one-second slot, at 0.5, 1.5, 2.5 and 3.5 s, well away from
  // the moments when the text changes. The last text is spelled with a zero.
  for (const char* expected : {"3", "2", "1", "G0"}) {
    world->Advance(0.5f);
    EXPECT_EQ(manager->reviveCountDownTxt->text, expected);
    EXPECT_FALSE(StaticChecks::canManualControl);
    world->Advance(0.5f);
  }
  // This is 4.5 s after the start: the fourth slot has ended, so the text is empty, the panel
  // hidden and control back.
  world->Advance(0.5f);
  EXPECT_EQ(manager->reviveCountDownTxt->text, "");
  EXPECT_FALSE(Shown(manager->reviveCountDownParent));
  EXPECT_TRUE(StaticChecks::canManualControl);
}

// Control stays off because the purpose matches no known one. The delay is 0 and a whole second
// passes, so a late effect would still be caught.
TEST_F(GameplayManagerTest, AnUnknownDelayedPurposeDoesNothing) {
  world->Advance(1.5f);
  manager->StartCoroutine(manager->DelayGameplayManager("gamestart", 0.0f));
  world->Advance(1.0f);
  EXPECT_FALSE(StaticChecks::canManualControl);
}

TEST_F(GameplayManagerTest, SoundOffIsSavedAcrossARestart) {
  world->Step();
  EXPECT_TRUE(Shown(manager->soundOnBtn));
  EXPECT_FALSE(Shown(manager->soundOffBtn));

  // The argument is the wanted state, 0 for off and 1 for on.
  manager->SoundOnAndOffBtnFunc(0);
  EXPECT_EQ(StaticChecks::musicOnOrOff, 0);
  EXPECT_TRUE(Shown(manager->soundOffBtn));
  EXPECT_FALSE(Shown(manager->soundOnBtn));
  EXPECT_FLOAT_EQ(SoundManager::Current().ListenerVolume(), 0.0f);
  EXPECT_TRUE(SoundManager::Current().IsMuted());
  manager->SoundOnAndOffBtnFunc(0);  // pressed again: still muted, not toggled back
  EXPECT_TRUE(SoundManager::Current().IsMuted());

  world->ReopenStore();
  // Read after the store is reopened, with the opposite value as default, so a setting that was
  // never saved would show up as 1 and fail.
  EXPECT_EQ(world->store().GetInt("musicOnOrOff", 1), 0);

  manager->SoundOnAndOffBtnFunc(1);
  EXPECT_FALSE(SoundManager::Current().IsMuted());
  EXPECT_FLOAT_EQ(SoundManager::Current().ListenerVolume(), 1.0f);
  EXPECT_EQ(world->store().GetInt("musicOnOrOff", 0), 1);
}

TEST_F(GameplayManagerTest, VibrationAndRandomColourToggles) {
  // The base fixture leaves these three pieces unset, so they are wired here before the manager
  // starts and sets their visibility.
  manager->randomColorSkinOnBtn = Ref<GameObject>(Object("RandomOn"));
  manager->randomColorSkinOffBtn = Ref<GameObject>(Object("RandomOff"));
  manager->randomColorSkinWatchAdBlockerImage = Ref<GameObject>(Object("Blocker"));
  StaticChecks::isRandomColorsSkinUnlocked = false;
  world->Step();
  EXPECT_TRUE(Shown(manager->randomColorSkinWatchAdBlockerImage)) << "locked at level start";
  manager->RandomColorSkinBtnFunc(1);
  EXPECT_EQ(StaticChecks::isRandomColorsSkinSelected, 0) << "a press while locked is refused";

  // Unlocking also selects the skin, so no further button press is needed for the selection to
  // become 1.
  manager->ColorfullSkinUnlockedFunc();
  EXPECT_EQ(StaticChecks::isRandomColorsSkinSelected, 1);
  EXPECT_FALSE(Shown(manager->randomColorSkinWatchAdBlockerImage));
  EXPECT_TRUE(Shown(manager->randomColorSkinOnBtn));
  EXPECT_FALSE(Shown(manager->randomColorSkinOffBtn));

  manager->VibrateOnAndOffBtnFunc(0);
  EXPECT_FALSE(Shown(manager->vibrateOnBtn));
  EXPECT_TRUE(Shown(manager->vibrateOffBtn));
  EXPECT_EQ(world->store().GetInt("vibrateOnOrOff", 1), 0);
}

TEST_F(GameplayManagerTest, InternetCheckAgainstTheWebClient) {
  auto* levels = Object("LevelsMenu")->AddComponent<game::LevelsHandler>();
  // Two level buttons make 2 the highest level that unlocking everything can reach, which is the
  // number expected once the client is online.
  levels->levelBtnParents = {Ref<GameObject>(Object("Level 1")),
                             Ref<GameObject>(Object("Level 2"))};
  world->Step();
  // The piece may be showing already, so it is hidden first; only then does seeing it later prove
  // that the offline message opened it.
  manager->popUpMsgParent->SetActive(false);
  auto& web = dynamic_cast<ScriptedWebClient&>(Sdk::Current().Web());

  web.SetOnline(false);
  manager->UnlockAllLevelsBtnFunc();
  EXPECT_EQ(game::StaticChecks::HighestUnlockedLevel, 1) << "offline: nothing unlocked";
  EXPECT_TRUE(Shown(manager->popUpMsgParent));
  EXPECT_EQ(manager->popUpMsgTxt->text, "Please Check The Internet Connection");
  EXPECT_FALSE(web.Requests().empty()) << "the check asks the web client every time";

  manager->popUpMsgParent->SetActive(false);
  web.SetOnline(true);
  EXPECT_TRUE(GameplayManager::HasInternetConnection());
  // A successful check stays silent; the message panel opens only on failure or for the result of
  // a button.
  EXPECT_FALSE(Shown(manager->popUpMsgParent));
  manager->UnlockAllLevelsBtnFunc();
  EXPECT_EQ(game::StaticChecks::HighestUnlockedLevel, 2);
  EXPECT_EQ(manager->popUpMsgTxt->text, "All Levels Unlocked");
}

// The main camera looks down +Z from the origin; a target box sits ahead of it, or nothing does.
// The marker is green exactly when a throw would strike a live target there, black otherwise.
class AimCheckTest : public GameplayManagerTest {
 protected:
  void SetUp() override {
    GameplayManagerTest::SetUp();
    GameObject* cameraObject = Object("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    GameObject* marker = CreateUiObject("AimMarker");
    manager->axeAimImage = Ref<Image>(marker->AddComponent<Image>());
    outline = marker->AddComponent<Outline>();
    rig = Object("Rig")->AddComponent<FreeLookCamera>();
    rig->gameObject()->AddComponent<FreeLookCollider>();
    manager->vcam = Ref<FreeLookCamera>(rig);
    thrower = Object("Player")->AddComponent<game::ThrowController>();
    // The axe in the hand, half a metre ahead of the camera, on the character's layer.
    GameObject* axe = Object("Axe");
    axe->SetLayer(8);
    axe->transform()->SetParent(thrower->transform());
    axe->transform()->SetPosition({0, 0, 0.5f});
    thrower->weapon = Ref<engine::Transform>(axe->transform());
  }
  // Puts a box 10 units ahead on the camera's axis, where the centre ray meets it. The caller
  // picks the tag and adds a controller if the case needs one.
  GameObject* Target(const char* tag) {
    GameObject* target = Object("Target");
    target->SetTag(tag);
    target->transform()->SetPosition({0, 0, 10});
    target->AddComponent<BoxCollider>();
    return target;
  }
  // Sets the marker and its outline to one known colour, so that a later check sees what the aim
  // check wrote and not a leftover.
  void Paint(const Color& color) {
    manager->axeAimImage->color = color;
    outline->effectColor = color;
  }
  Color Marker() const { return manager->axeAimImage->color; }

  Outline* outline = nullptr;
  FreeLookCamera* rig = nullptr;
  game::ThrowController* thrower = nullptr;
};

const Color kGreen{0, 1, 0, 1};
const Color kBlack{0, 0, 0, 1};
// Neither result of the aim check is red, so a marker that is still red was not updated.
const Color kRed{1, 0, 0, 1};

// None marks the cases without a controller. The test treats it like Asleep, as only Awake sets
// isActive to true.
enum class Wake { None, Asleep, Awake };
struct AimCase {
  const char* name;
  const char* tag;  // nullptr: nothing ahead (the sky)
  int component;    // 0 none, 1 small enemy, 2 big enemy, 3 barrel
  Wake wake;
  Color expected;
};

class AimCheckCaseTest : public AimCheckTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimCheckCaseTest, MarkerColourByWhatTheCentreRayHits) {
  const AimCase& c = GetParam();
  world->Step();
  if (c.tag) {
    GameObject* target = Target(c.tag);
    const bool awake = c.wake == Wake::Awake;
    if (c.component == 1) target->AddComponent<game::SmallEnemyController>();
    if (c.component == 2) target->AddComponent<game::EnemyController>();
    if (c.component == 3) target->AddComponent<game::GranadeMeshTrigger>();
    // The new controllers get to start before isActive is forced below, so their own start cannot
    // overwrite the value under test.
    world->Step(2);
    if (auto* e = target->GetComponent<game::SmallEnemyController>()) e->isActive = awake;
    if (auto* e = target->GetComponent<game::EnemyController>()) e->isActive = awake;
    if (auto* e = target->GetComponent<game::GranadeMeshTrigger>()) e->isActive = awake;
  }
  Paint(kRed);
  world->Step(2);
  EXPECT_EQ(Marker(), c.expected);
  EXPECT_EQ(outline->effectColor, c.expected);
}

// Green needs the right tag and, except for the reward target, the controller that belongs to that
// tag with isActive set. The tag decides which controller counts: an awake small controller on an
// object tagged "bigenemy" stays black.
INSTANTIATE_TEST_SUITE_P(
    AimCheck, AimCheckCaseTest,
    ::testing::Values(AimCase{"Sky", nullptr, 0, Wake::None, kBlack},
                      AimCase{"Ground", "Untagged", 0, Wake::None, kBlack},
                      AimCase{"AwakeSmallEnemy", "enemy", 1, Wake::Awake, kGreen},
                      AimCase{"DormantSmallEnemy", "enemy", 1, Wake::Asleep, kBlack},
                      AimCase{"EnemyTagWithoutAController", "enemy", 0, Wake::None, kBlack},
                      AimCase{"AwakeBigEnemy", "bigenemy", 2, Wake::Awake, kGreen},
                      AimCase{"DeadBigEnemy", "bigenemy", 2, Wake::Asleep, kBlack},
                      AimCase{"SmallControllerOnABigEnemy", "bigenemy", 1, Wake::Awake, kBlack},
                      AimCase{"WokenBarrel", "pushablecolorful", 3, Wake::Awake, kGreen},
                      AimCase{"SleepingBarrel", "pushablecolorful", 3, Wake::Asleep, kBlack},
                      AimCase{"RewardTarget", "endreward", 0, Wake::None, kGreen}),
    [](const ::testing::TestParamInfo<AimCase>& info) { return info.param.name; });

// Aiming at a valid target cuts both axes to 40 percent: 40 to 16 and 1.0 to 0.4. Each of the two
// conditions is then removed in turn, first the aiming, then the target, and either one alone
// brings the normal speeds back.
TEST_F(AimCheckTest, OrbitTurnsSlowlyOnlyWhileAimingAtAValidTarget) {
  world->Step();
  GameObject* target = Target("endreward");
  thrower->aiming = true;
  world->Step(2);
  EXPECT_FLOAT_EQ(rig->xAxis.maxSpeed, 16.0f);
  EXPECT_FLOAT_EQ(rig->yAxis.maxSpeed, 0.4f);

  thrower->aiming = false;
  world->Step();
  EXPECT_FLOAT_EQ(rig->xAxis.maxSpeed, 40.0f);
  EXPECT_FLOAT_EQ(rig->yAxis.maxSpeed, 1.0f);

  thrower->aiming = true;
  Destroy(target);
  // Destruction takes effect at the end of a frame, so the second step is the first whose ray is
  // sure to find nothing.
  world->Step(2);
  EXPECT_EQ(Marker(), kBlack);
  EXPECT_FLOAT_EQ(rig->xAxis.maxSpeed, 40.0f) << "black always means normal speeds";
}

TEST_F(AimCheckTest, CameraDistanceEasesTowardSevenWhileWalking) {
  auto* player = thrower->gameObject()->AddComponent<game::PlayerController>();
  auto* distance = rig->gameObject()->GetComponent<FreeLookCollider>();
  world->Step();
  distance->minimumDistanceFromTarget = 4.0f;
  // This flag alone must not move the camera; the player also needs canStartToMove, which is set
  // further down.
  game::PlayerController::isMovingToNextPoint = true;
  world->Step(30);
  EXPECT_FLOAT_EQ(distance->minimumDistanceFromTarget, 4.0f) << "raised but not yet moving";

  player->canStartToMove = true;
  world->Step();
  // One frame closes the gap times the frame time: a gap of 3 at 1/60 s adds 0.05, giving 4.05.
  EXPECT_NEAR(distance->minimumDistanceFromTarget, 4.0f + 3.0f / 60.0f, 1e-4f);
  // Each frame leaves 59/60 of the gap, so after 600 more about 0.0001 of the original 3 remains,
  // far inside the tolerance.
  world->Step(600);
  EXPECT_NEAR(distance->minimumDistanceFromTarget, 7.0f, 0.01f);
  // The flag is static and outlives the player object; clearing it also sends the distance back to
  // its resting 4 by the same easing.
  game::PlayerController::isMovingToNextPoint = false;
  world->Step(600);
  EXPECT_NEAR(distance->minimumDistanceFromTarget, 4.0f, 0.01f);
}

}  // namespace
