/*
 * Builds a small hand-made scene around a GameplayManager and checks its player feedback: effects,
 * fly texts, pop-ups, vibration, counters, the life bar, confetti and the player's shot. Tests
 * call the manager's functions or start its coroutines directly, move time on with the TestWorld,
 * then read the resulting objects, texts and recorded pulses. New effects are found by comparing
 * object names with the loaded template, either under a given parent or at the scene root. SetUp
 * has to wire the references and templates first, because the tests and the functions they call
 * work through them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Startup.h"
#include "enemies/Boss.h"
#include "level/GameplayManager.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdk/ScriptedVibration.h"
#include "platform/sdk/Sdk.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "state/StaticChecks.h"
#include "support/TestWorld.h"

using namespace engine;
using game::GameplayManager;
using game::StaticChecks;
using testing_support::TestWorld;

namespace {

// Folder put in front of the file name in Template(), so callers pass just the bare file name.
constexpr const char* kEffects = "prefabs/effects/";

// A level scene cut down to what the feedback needs: a main camera looking along +Z from the
// origin, the HUD canvas, the level parent, the pop-up panel, the counters and the shipped
// effect templates. The GameplayManager is switched off so only the operations under test run.
class FeedbackTest : public ::testing::Test {
 protected:
  // Rebuilds the scene for each test, since GoogleTest makes a new fixture object per test. The
  // assets folder is set before the first Template() call, which loads from it.
  void SetUp() override {
    app::RegisterComponentTypes();
    // The Sdk takes ownership of the scripted vibration; the fixture keeps a borrowed pointer so
    // that tests can read the recorded pulses or clear them.
    vibration = &Sdk::Current().Use(std::make_unique<ScriptedVibration>());
    ContentLibrary& library = ContentLibrary::Of(world.engine());
    library.SetAssetsDir(AssetPaths::Root());

    // The fly text tests fetch this camera through Camera::main() and stop if there is none.
    GameObject* camera = world.Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();

    GameObject* canvas = CreateUiObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // The panel is left active here, so the timing test has to hide it before it starts.
    GameObject* popUp = CreateUiObject("PopUp", canvas->transform());
    GameObject* popUpText = CreateUiObject("Text", popUp->transform());
    GameObject* items = CreateUiObject("Items", canvas->transform());
    GameObject* coins = CreateUiObject("Coins", canvas->transform());
    GameObject* loading = CreateUiObject("Loading", canvas->transform());
    // Hidden from the start, so that finding it active in the pop-up timing test shows that the
    // delayed action turned it on.
    loading->SetActive(false);

    GameObject* host = world.Create("Gameplay");
    gm = host->AddComponent<GameplayManager>();
    gm->SetEnabled(false);
    gm->canvasRef = Ref<GameObject>(canvas);
    gm->allLevelGraphicParent = Ref<GameObject>(world.Create("Level"));
    gm->popUpMsgParent = Ref<GameObject>(popUp);
    gm->popUpMsgTxt = Ref<Text>(popUpText->AddComponent<Text>());
    gm->collectedItemAsCoinTxt = Ref<Text>(items->AddComponent<Text>());
    gm->collectedCoinsTxt = Ref<Text>(coins->AddComponent<Text>());
    gm->loadingScreenParent = Ref<GameObject>(loading);
    // PERFECT! is listed twice. The fly text test checks just that the shown word is somewhere in
    // this list, so a repeat makes no difference to it.
    gm->cheerUpDialogues = {"SMOOTH!",  "PERFECT!",  "AMAZING!",   "NICE!",
                            "AWESOME!", "BRILIANT!", "EXCELLENT!", "FANTASTIC!",
                            "GREAT!",   "PERFECT!",  "SUPERBB!",   "WOOOOW!"};

    gm->ballPopEfx = Template("BallPop.json");
    gm->coinsBlastEfx = Template("CoinsBlast.json");
    gm->fireBlastSmallEfx = Template("FireBlastSmall.json");
    gm->fireBlastBigEfx = Template("FireBlastBig.json");
    gm->plus_1_FlyTxtPrefab2D = Template("Plus1FlyText.json");
    gm->cheerupFlyTxtPrefab2D = Template("CheerUpFlyText.json");
    gm->xRewardFlyTxtPrefab2D = Template("RewardFlyText.json");
    gm->coinGraphicPrefab2D = Template("Coin2D.json");
    gm->bulletPrefab = Template("Bullet.json");
    // Order matters: the list index follows this sequence, and the confetti test expects index 5,
    // which is Confetti5Party.json.
    for (const char* confetti :
         {"Confetti0Rainbow.json", "Confetti1Fountain.json", "Confetti2OceanRing.json",
          "Confetti3CandyCone.json", "Confetti4GoldShower.json", "Confetti5Party.json"})
      gm->LevelCompletedconfettiExplotionEfx.push_back(Template(confetti));
    // Runs one frame after the wiring is complete, so test bodies start from a scene that has
    // already stepped once.
    world.Step();
  }

  // Loads a shipped effect prefab and wraps it in a Ref. A failed load is reported with EXPECT
  // because ASSERT cannot be used in a function that returns a value; the test then goes on with
  // an empty Ref.
  Ref<GameObject> Template(const std::string& file) {
    std::string error;
    GameObject* loaded = ContentLibrary::Of(world.engine()).LoadPrefab(kEffects + file, error);
    EXPECT_NE(loaded, nullptr) << error;
    return Ref<GameObject>(loaded);
  }

  // The copies of a template, found by the template's name, under `parent` or at the scene
  // root when it is null.
  std::vector<GameObject*> Copies(const Ref<GameObject>& templ, GameObject* parent) {
    // Matching is by exact name and looks at direct children or scene roots, not deeper. The
    // template is dereferenced for its name, so it must not be null. Results keep child or root
    // order, which lets a caller take the last entry as the newest copy.
    std::vector<GameObject*> found;
    const std::string& name = templ->name();
    if (parent) {
      Transform* t = parent->transform();
      for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name() == name)
          found.push_back(t->GetChild(i)->gameObject());
    } else {
      for (GameObject* root : world.engine().activeScene()->GetRootGameObjects())
        if (root->name() == name) found.push_back(root);
    }
    return found;
  }

  // Parent of the fly texts and coin graphics, as opposed to Level(), which holds the bullets and
  // some of the world effects.
  GameObject* Hud() const { return gm->canvasRef.get(); }
  GameObject* Level() const { return gm->allLevelGraphicParent.get(); }

  TestWorld world;
  // Borrowed pointers, null until SetUp fills them in.
  GameplayManager* gm = nullptr;
  ScriptedVibration* vibration = nullptr;
};

// Compares component by component with a tolerance of 0.0001, because positions and directions
// that went through transforms and rotations may carry rounding error.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Runs a table of purposes through CreateEfxFunc. For example, enemyPop at (2, 0, 5) must appear
// at the scene root at (2, 1, 5), three times its size and yellow.
TEST_F(FeedbackTest, WorldEffectsArePlacedScaledAndTintedByPurpose) {
  // White doubles as the marker for "no tint expected": rows that carry it skip the particle
  // colour check below.
  const Color unchanged = Color::white();
  const struct {
    const char* purpose;
    // A pointer to member lets a row name the manager's template field; it is resolved against gm
    // inside the loop.
    Ref<GameObject> GameplayManager::*templ;
    bool underLevel;
    Vector3 offset;
    float scale;
    Color startColor;
  } cases[] = {
      {"enemyPop", &GameplayManager::ballPopEfx, false, {0, 1, 0}, 3.0f, Color::yellow()},
      {"bulletPop", &GameplayManager::ballPopEfx, true, {}, 1.0f, Color::black()},
      {"levelEndRewardPop", &GameplayManager::ballPopEfx, false, {}, 6.0f, Color::blue()},
      {"coinsblast", &GameplayManager::coinsBlastEfx, true, {}, 2.0f, unchanged},
      {"fireblast", &GameplayManager::fireBlastSmallEfx, true, {}, 0.3f, unchanged},
      {"fireblastBig", &GameplayManager::fireBlastBigEfx, true, {}, 0.3f, unchanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.purpose);
    const Ref<GameObject>& templ = gm->*c.templ;
    GameObject* parent = c.underLevel ? Level() : nullptr;
    // Counted before the call because earlier rows leave copies behind: the enemyPop copy is still
    // at the root when levelEndRewardPop uses the same template, so the check is for one more, not
    // for exactly one.
    const size_t before = Copies(templ, parent).size();
    gm->CreateEfxFunc({2, 0, 5}, c.purpose);
    auto copies = Copies(templ, parent);
    ASSERT_EQ(copies.size(), before + 1);
    GameObject* effect = copies.back();
    ExpectNear(effect->transform()->position(), Vector3(2, 0, 5) + c.offset);
    ExpectNear(effect->transform()->localScale(), Vector3(c.scale, c.scale, c.scale));
    if (!(c.startColor == unchanged)) {
      for (auto* system : effect->GetComponentsInChildren<ParticleSystem>())
        EXPECT_EQ(system->main.startColor.color, c.startColor);
    }
  }
  // Three rows use the ball pop template, but two of them expect it at the scene root. No time has
  // passed yet, so the copies are still there to count.
  EXPECT_TRUE(Copies(gm->ballPopEfx, Level()).size() == 1) << "only the bullet pop is a child";
  EXPECT_TRUE(vibration->Pulses().empty());

  // Effects end by themselves once their particles are gone.
  world.Advance(4.0f);
  // Finding no copies at the root covers the two root pops; the empty level parent covers the
  // bullet pop, the coins and both fire blasts.
  EXPECT_TRUE(Copies(gm->ballPopEfx, nullptr).empty());
  EXPECT_EQ(Level()->transform()->childCount(), 0);
}

// A purpose the manager does not know must leave a log message and nothing else: no new root
// object, no child of the level and no change to either counter.
TEST_F(FeedbackTest, UnknownPurposeCreatesNothingAndSaysSo) {
  // Empties the log so that a message from SetUp cannot satisfy the check below.
  Log::Clear();
  const int rootsBefore =
      static_cast<int>(world.engine().activeScene()->GetRootGameObjects().size());
  gm->CreateEfxFunc({1, 1, 1}, "plus_10_flytext");
  EXPECT_TRUE(Log::Contains("Purpuse not match, Error here please check"));
  EXPECT_EQ(static_cast<int>(world.engine().activeScene()->GetRootGameObjects().size()),
            rootsBefore);
  EXPECT_EQ(Level()->transform()->childCount(), 0);
  EXPECT_EQ(gm->collectedItemAsCoin, 0);
  EXPECT_EQ(gm->collectedCoins, 0);
}

// The item counter must show the new total and start one shake per change, however often it is
// refreshed.
TEST_F(FeedbackTest, ItemCounterFollowsPickUpsAndShakesOncePerChange) {
  auto* counter = gm->collectedItemAsCoinTxt->gameObject();
  gm->CollectedCoinsStatusUpdateFunc();
  world.Advance(0.5f);  // the first refresh wrote "0" and shook; let that shake end
  ASSERT_EQ(Tween::Count(*counter), 0);

  int shakes = 0;
  // One round: refresh, count the shake just started, wait 0.3 s for it to end, then refresh again
  // with the total unchanged. The count is added before time moves on, as a finished tween would
  // no longer be counted.
  auto frame = [&] {
    gm->CollectedCoinsStatusUpdateFunc();
    shakes += Tween::Count(*counter);
    world.Advance(0.3f);
    gm->CollectedCoinsStatusUpdateFunc();  // no change: no new shake
    EXPECT_EQ(Tween::Count(*counter), 0);
  };
  for (int i = 0; i < 3; ++i) {
    gm->CreateEfxFunc({0, 0, 10}, "plus_1_flytext");
    frame();
  }
  // Drops pulses recorded so far, so the final list holds just the one from the large pick-up.
  vibration->Clear();
  gm->CreateEfxFunc({0, 0, 10}, "plus_50_flytext");
  // The three single pick-ups made the total 3, so the rest is what plus_50_flytext added. That
  // amount is not fixed, hence the range check from 50 to 99.
  const int n = gm->collectedItemAsCoin - 3;
  frame();

  EXPECT_GE(n, 50);
  EXPECT_LE(n, 99);
  EXPECT_EQ(gm->collectedItemAsCoinTxt->text, std::to_string(3 + n));
  // Three single pick-ups and one large one make four changes. The large one still counts as a
  // single shake, whatever its amount.
  EXPECT_EQ(shakes, 4);
  EXPECT_EQ(vibration->Pulses(), std::vector<int>{55});
  // The coin counter carries a "+" and gets it back when someone writes the bare number.
  gm->collectedCoinsTxt->text = "7";
  // No coin has been collected here, so the refresh must replace the hand-written 7 with the real
  // total, 0, behind its plus sign.
  gm->CollectedCoinsStatusUpdateFunc();
  EXPECT_EQ(gm->collectedCoinsTxt->text, "+0");
}

// Follows a fly text through its life: placed at the projected world point, higher and partly
// faded after 1.2 s, gone after 2.2 s.
TEST_F(FeedbackTest, FlyTextsShowOnTheHudWhereTheWorldPointIsSeenThenRiseFadeAndGo) {
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  // In front of the camera but off its axis to the side and upwards, so a text simply put at the
  // screen's centre would fail both position checks.
  const Vector3 world3d(1, 2, 10);
  const Vector3 screen = camera->WorldToScreenPoint(world3d);
  gm->CreateEfxFunc(world3d, "plus_1_flytext");
  auto texts = Copies(gm->plus_1_FlyTxtPrefab2D, Hud());
  ASSERT_EQ(texts.size(), 1u);
  GameObject* flyText = texts[0];
  EXPECT_EQ(flyText->GetComponent<Text>()->text, "+1");
  ExpectNear(flyText->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_NEAR(flyText->transform()->position().x, screen.x, 1e-3f);
  EXPECT_NEAR(flyText->transform()->position().y, screen.y, 1e-3f);
  EXPECT_EQ(gm->collectedItemAsCoin, 1);

  gm->CreateEfxFunc(world3d, "cheerupflytext");
  auto cheers = Copies(gm->cheerupFlyTxtPrefab2D, Hud());
  ASSERT_EQ(cheers.size(), 1u);
  const std::string word = cheers[0]->GetComponent<Text>()->text;
  EXPECT_NE(std::find(gm->cheerUpDialogues.begin(), gm->cheerUpDialogues.end(), word),
            gm->cheerUpDialogues.end())
      << word;

  // The Ref turns false once its object is destroyed, so the end of the text can be tested without
  // touching the raw pointer, which is no longer valid by then.
  const Ref<GameObject> watched(flyText);
  const float startY = flyText->transform()->position().y;
  world.Advance(1.2f);
  ASSERT_TRUE(watched);
  EXPECT_GT(flyText->transform()->position().y, startY + 100.0f);
  EXPECT_LT(flyText->GetComponent<CanvasGroup>()->alpha, 1.0f);
  world.Advance(1.0f);
  EXPECT_FALSE(watched);
  EXPECT_TRUE(Copies(gm->cheerupFlyTxtPrefab2D, Hud()).empty());
}

// A cheer placed exactly at a point near the left or right edge would stick out of the screen, so
// it has to be moved inwards until its full width fits.
TEST_F(FeedbackTest, ACheerSeenAtTheScreensEdgeIsShownWholeOnTheScreen) {
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  auto* screen = dynamic_cast<engine::RectTransform*>(Hud()->transform());
  ASSERT_NE(screen, nullptr);
  for (const float across : {0.01f, 0.99f}) {
    SCOPED_TRACE(across);
    // Viewport coordinates run from 0 to 1 across the screen, so 0.01 and 0.99 lie just inside the
    // two sides. The point 10 units along the ray projects back to that same spot.
    const engine::Ray ray = camera->ViewportPointToRay(Vector3(across, 0.6f, 0.0f));
    gm->CreateEfxFunc(ray.GetPoint(10.0f), "cheerupflytext");
    auto cheers = Copies(gm->cheerupFlyTxtPrefab2D, Hud());
    ASSERT_EQ(cheers.size(), 1u);
    auto* rect = dynamic_cast<engine::RectTransform*>(cheers[0]->transform());
    const engine::Rect shown = rect->PixelRect();
    const engine::Rect whole = screen->PixelRect();
    // Half a pixel of slack on either side absorbs rounding in the layout.
    EXPECT_GE(shown.x, whole.x - 0.5f);
    EXPECT_LE(shown.x + shown.width, whole.x + whole.width + 0.5f);
    // Removes this cheer before the next pass, which expects to find exactly one copy.
    engine::Destroy(cheers[0]);
    world.Step();
  }
}

// Turning vibration off must silence the pulse without affecting the pick-up itself: the second
// coin is still counted, while the pulse list keeps its single entry of 15.
TEST_F(FeedbackTest, CoinPickUpAddsACoinGraphicAndVibratesOnlyWhenVibrationIsOn) {
  gm->CreateEfxFunc({0, 0, 10}, "coinCollect2d");
  EXPECT_EQ(Copies(gm->coinGraphicPrefab2D, Hud()).size(), 1u);
  EXPECT_EQ(gm->collectedCoins, 1);
  EXPECT_EQ(vibration->Pulses(), std::vector<int>{15});

  StaticChecks::vibrateOnOrOff = 0;
  gm->CreateEfxFunc({0, 0, 10}, "coinCollect2d");
  EXPECT_EQ(gm->collectedCoins, 2);
  EXPECT_EQ(vibration->Pulses(), std::vector<int>{15});
}

// Strengths below 100 are passed on as milliseconds, and from 100 up the standard buzz is used. 99
// and 100 test both sides of that limit.
TEST_F(FeedbackTest, VibrationStrengthPicksMillisecondsOrTheStandardBuzz) {
  gm->GamePlayVibrate(75);
  gm->GamePlayVibrate(99);
  gm->GamePlayVibrate(100);
  gm->GamePlayVibrate(250);
  EXPECT_EQ(vibration->Pulses(),
            (std::vector<int>{75, 99, ScriptedVibration::kStandard, ScriptedVibration::kStandard}));
}

// Purposes are matched with regard to case: noInternet gives the connection message, while
// NoInternet falls through to the error text, as does an empty purpose. The panel opens even for
// an unknown purpose.
TEST_F(FeedbackTest, PopUpTextsByPurpose) {
  const struct {
    const char* purpose;
    const char* text;
  } cases[] = {
      {"noInternet", "Please Check The Internet Connection"},
      {"adFail", "Ad Failed"},
      {"purchasePassLevels", "All Levels Unlocked"},
      {"coinsAdded", "Coins Successfully Added"},
      {"levelSkipped", "Level Successfully Skiped"},
      {"lastLevelCompleted", "Thanks For Playing Our Game\nSee You Soon :)"},
      {"playerskinscomingsoon", "More Player Skins Are Coming Soon"},
      {"NoInternet", "parameter not match error!"},
      {"", "parameter not match error!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.purpose);
    // Closes the panel left open by the previous row, so the active check is about this opening.
    gm->PopUpMsgParentDisableFunc();
    gm->PopUpMsgParentEnableFunc(c.purpose);
    EXPECT_EQ(gm->popUpMsgTxt->text, c.text);
    EXPECT_TRUE(gm->popUpMsgParent->activeSelf());
  }
}

// The close is timed from the first opening. A second one at 3 s changes the text but does not
// extend the time, so the panel is still up at 4.9 s and gone at 5.1 s.
TEST_F(FeedbackTest, PopUpsCloseFiveSecondsAfterTheFirstAndStopNoOtherSequence) {
  gm->popUpMsgParent->SetActive(false);
  // A long delayed action: shows the loading screen now, hides it after 60 s.
  gm->StartCoroutine(gm->DelayGameplayManager("initialisation", 60.0f));
  ASSERT_TRUE(gm->loadingScreenParent->activeSelf());

  gm->PopUpMsgParentEnableFunc("adFail");
  world.Advance(3.0f);
  gm->PopUpMsgParentEnableFunc("coinsAdded");
  EXPECT_EQ(gm->popUpMsgTxt->text, "Coins Successfully Added");
  world.Advance(1.9f);
  EXPECT_TRUE(gm->popUpMsgParent->activeSelf()) << "4.9 s after the first";
  world.Advance(0.2f);
  EXPECT_FALSE(gm->popUpMsgParent->activeSelf()) << "5.1 s after the first, 2.1 s after the second";

  // The second opening's close lapsed with the panel: showing it again by hand keeps it up,
  // and the 60 s action runs to its end.
  gm->popUpMsgParent->SetActive(true);
  // Runs to about 65 s, past 8 s, when a close counted from the second opening would have fallen
  // due, and past the 60 s action, whose hiding of the loading screen shows that closing the
  // pop-up did not stop it.
  world.Advance(60.0f);
  EXPECT_TRUE(gm->popUpMsgParent->activeSelf());
  EXPECT_FALSE(gm->loadingScreenParent->activeSelf());
}

// One call moves the bar by 1 / (4 x boss health). With health 249 that is 1/996, about 0.001, so
// a decrease from full gives about 0.999 and an increase brings it back to full.
TEST_F(FeedbackTest, LifeBarStepsByAQuarterPercentOfTheBossHealth) {
  game::Boss::bossHealth = 249.0f;
  const float step = 1.0f / 996.0f;
  GameObject* barObject = CreateUiObject("LifeBar", Hud()->transform());
  Image* bar = barObject->AddComponent<Image>();
  gm->playerLifeStatusBarFillImage = Ref<Image>(bar);

  bar->fillAmount = 1.0f;
  gm->PlayerLifeStatusBarRefreshFunc(true);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f) << "no increase at full";
  gm->PlayerLifeStatusBarRefreshFunc(false);
  EXPECT_NEAR(bar->fillAmount, 1.0f - step, 1e-6f);
  gm->PlayerLifeStatusBarRefreshFunc(true);
  EXPECT_NEAR(bar->fillAmount, 1.0f, 1e-6f);

  // Taking a step off 0.002 would still leave about 0.001, above zero, so an unchanged value shows
  // that the bar stops at a small floor before it is empty.
  bar->fillAmount = 0.002f;
  gm->PlayerLifeStatusBarRefreshFunc(false);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.002f) << "no decrease at the floor";
}

// The boss's last point gone, the step would divide by zero: the bar empties instead and its
// fill stays a number within the bar both ways.
TEST_F(FeedbackTest, LifeBarAtNoBossHealthEmptiesAndStaysWithinTheBar) {
  Image* bar = CreateUiObject("LifeBar", Hud()->transform())->AddComponent<Image>();
  gm->playerLifeStatusBarFillImage = Ref<Image>(bar);
  game::Boss::bossHealth = 0.0f;

  // With no health left, the direction alone decides: a decrease takes 0.3 straight to empty, and
  // an increase takes 0.5 straight to full.
  bar->fillAmount = 0.3f;
  gm->PlayerLifeStatusBarRefreshFunc(false);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
  bar->fillAmount = 0.5f;
  gm->PlayerLifeStatusBarRefreshFunc(true);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);

  // A step that overshoots either end lands on it.
  game::Boss::bossHealth = 1.0f;
  // Health 1 makes the step 0.25, so 0.1 would drop to -0.15; the fill must stop at 0.
  bar->fillAmount = 0.1f;
  gm->PlayerLifeStatusBarRefreshFunc(false);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
}

// Checks that the chosen burst takes its position and facing from the spot object but is parented
// under the references object, and that the pulse follows about half a second later.
TEST_F(FeedbackTest, ConfettiBurstUsesTheSixthTemplateAtItsSpotThenVibrates) {
  gm->SetPlayerSkinToConfettiFunc();
  EXPECT_EQ(gm->selectedConfettiEfx, 5);

  GameObject* refs = world.Create("References");
  GameObject* spot = world.Create("ConfettiSpot");
  spot->transform()->SetPosition({3, 4, 5});
  // A quarter turn about the vertical axis points forward along +X instead of +Z, so the burst's
  // forward direction shows whether the rotation was taken over.
  spot->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  gm->All_Position_Reference_Objs_Parent = Ref<GameObject>(refs);
  gm->LevelCompletedExplosionconfettiEfxPosRef = Ref<GameObject>(spot);

  gm->StartCoroutine(gm->ShowConfettiBlast());
  // Looked up without stepping the world, so the coroutine must create the burst in its first
  // part, before its first wait.
  auto bursts = Copies(gm->LevelCompletedconfettiExplotionEfx[5], refs);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(refs->transform()->childCount(), 1);
  ExpectNear(bursts[0]->transform()->position(), {3, 4, 5});
  ExpectNear(bursts[0]->transform()->forward(), {1, 0, 0});
  ExpectNear(bursts[0]->transform()->localScale(), {0.8f, 0.8f, 0.8f});
  // The pulse has to fall between 0.45 s and 0.55 s after the start.
  world.Advance(0.45f);
  EXPECT_TRUE(vibration->Pulses().empty());
  world.Advance(0.1f);
  EXPECT_EQ(vibration->Pulses(), std::vector<int>{75});
}

// The word and background are set as soon as the coroutine starts, while the dialogue is still
// hidden. It must be hidden at 0.9 s, visible at 1.1 s and hidden again at 2.1 s.
TEST_F(FeedbackTest, CheerUpDialogueShowsForOneSecondAfterOneSecond) {
  GameObject* dialogue = CreateUiObject("CheerUp", Hud()->transform());
  dialogue->SetActive(false);
  gm->cheerUpDialogueParent = Ref<GameObject>(dialogue);
  gm->cheerUpTxt = Ref<Text>(CreateUiObject("Word", dialogue->transform())->AddComponent<Text>());
  Image* background = CreateUiObject("Bg", dialogue->transform())->AddComponent<Image>();
  background->color = {0.2f, 0.4f, 0.6f, 1.0f};
  gm->cheerUpTxtBGImage = Ref<Image>(background);

  gm->StartCoroutine(gm->ShowRandomCheerUpTextFunc());
  EXPECT_FALSE(gm->cheerUpTxt->text.empty());
  // The background keeps its red, green and blue, and just its alpha drops from 1 to 0.5.
  EXPECT_EQ(background->color, Color(0.2f, 0.4f, 0.6f, 0.5f));
  world.Advance(0.9f);
  EXPECT_FALSE(dialogue->activeSelf());
  world.Advance(0.2f);
  EXPECT_TRUE(dialogue->activeSelf());
  world.Advance(1.0f);
  EXPECT_FALSE(dialogue->activeSelf());
}

// The shot's direction is the spawn point minus the direction point, here (0, 1, 0) - (0, 1, -4) =
// (0, 0, 4), so the bullet flies along +Z.
TEST_F(FeedbackTest, PlayerShotFliesFromTheSpawnPointAwayFromTheDirectionPoint) {
  GameObject* spawn = world.Create("BulletSpawn");
  spawn->transform()->SetPosition({0, 1, 0});
  GameObject* direction = world.Create("BulletDirection");
  direction->transform()->SetPosition({0, 1, -4});
  gm->bulletSpawnPosRef = Ref<GameObject>(spawn);
  gm->bulletDirectionPosRef = Ref<GameObject>(direction);

  gm->FireBulletFunc();
  auto bullets = Copies(gm->bulletPrefab, Level());
  ASSERT_EQ(bullets.size(), 1u);
  ExpectNear(bullets[0]->transform()->position(), {0, 1, 0});
  // A few steps let physics apply the push before the velocity and position are read.
  world.Step(3);
  auto* body = bullets[0]->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  // The offset's length of 4 is used as it is, not normalised, and is divided by the mass as an
  // impulse would be. Moving the direction point further away therefore makes the shot faster.
  EXPECT_NEAR(body->velocity().z, 4.0f / body->mass(), 0.05f);
  EXPECT_GT(bullets[0]->transform()->position().z, 0.05f);
}

}  // namespace
