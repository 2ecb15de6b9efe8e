/*
 * Drives the game scene with scripted taps, drags and keys, then checks the panels, stored
 * settings, global flags and events that result. Each test opens the game first, lets simulated
 * time pass with world.Advance or world.Step, and only then looks at the outcome. The level
 * controller is reached through `manager`, which belongs to one load of the scene and has to be
 * fetched anew from _instance() after a reload. Screen size and the quit request are static state,
 * so the tests that change them put them back. A parameterised suite at the end repeats the main
 * screens at several window shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ShippedGameFixture.h"
#include "app/Startup.h"
#include "level/GameplayManager.h"
#include "level/HintBanner.h"
#include "level/PauseMenu.h"
#include "platform/audio/SoundManager.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/render/Screen.h"
#include "platform/sdk/DesktopRewardedVideo.h"
#include "platform/sdk/DesktopShareSheet.h"
#include "platform/sdk/ScriptedAnalyticsSdk.h"
#include "platform/sdk/ScriptedWebClient.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "progression/SkinsHandler.h"
#include "state/StaticChecks.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::ProgressionStatus;
using engine::Vector2;
using game::GameplayManager;
using game::StaticChecks;

using GameScenePlayTest = level_test::ShippedGameTest;

// The pop-up opens 3 seconds before the revive, so its closing overlaps the count-down. Neither
// may stop the other: 5 seconds after the revive both panels must be inactive and manual control
// back.
TEST_F(GameScenePlayTest, ARevivePaidWhileAPopUpIsUpHandsBackControlAndAWinSendsNoFail) {
  OpenGame();
  PlayUntilControl();
  manager->PopUpMsgParentEnableFunc("coinsAdded");
  world.Advance(3.0f);
  DieAndRevive();  // the pop-up closes itself during the count-down
  world.Advance(5.0f);
  EXPECT_FALSE(manager->popUpMsgParent->activeSelf());
  EXPECT_FALSE(manager->reviveCountDownParent->activeSelf()) << "the count-down ran to its end";
  EXPECT_TRUE(StaticChecks::canManualControl);

  input().TypeKey(engine::KeyCode::P);  // the level is won
  world.Advance(8.0f);
  EXPECT_TRUE(manager->levelPassFailMenuParent->activeSelf());
  // The events are counted after the win, so a fail sent at the death, before the revive was paid,
  // would show up here too.
  EXPECT_EQ(EventsWith(ProgressionStatus::Complete), 1);
  EXPECT_EQ(EventsWith(ProgressionStatus::Fail), 0) << "the paid revive sent no fail";
}

TEST_F(GameScenePlayTest, OfflineTheDesktopStandInPlaysTheReviveVideoWithTheSoundSettingKept) {
  engine::InstallDesktopRewardedVideo(world.engine());
  dynamic_cast<engine::ScriptedWebClient&>(engine::Sdk::Current().Web()).SetOnline(false);
  OpenGame();
  PlayUntilControl();
  DieAndRevive();
  EXPECT_NE(manager->popUpMsgTxt->text, manager->noInternetMsg);
  auto& video = dynamic_cast<engine::DesktopRewardedVideo&>(engine::Sdk::Current().RewardedVideo());
  ASSERT_TRUE(video.showing());
  // The mute for the video lives in the sound manager alone and the stored setting stays 1. The
  // fallback of 1 lets a key that was not written yet count as on.
  EXPECT_TRUE(engine::SoundManager::Current().IsMuted());
  EXPECT_EQ(world.store().GetInt("musicOnOrOff", 1), 1) << "quitting now keeps the sound on";

  // The 5 seconds on top of the video cover the revive count-down, which has to end before control
  // returns.
  world.Advance(engine::DesktopRewardedVideo::kVideoSeconds + 5.0f);
  EXPECT_FALSE(video.showing());
  EXPECT_FALSE(engine::SoundManager::Current().IsMuted());
  EXPECT_TRUE(StaticChecks::canManualControl) << "revived";
}

// Pressing Play hides the main menu, so the menu's active flag tells whether a click was taken.
// The real tap comes last because it takes the button away with the menu.
TEST_F(GameScenePlayTest, AButtonClicksOnlyWhenPressedAndReleasedOnIt) {
  OpenGame();
  engine::Button* play = ButtonNamed("Play");
  ASSERT_NE(play, nullptr);
  const Vector2 centre = CentreOf(play);

  input().Press({centre.x, centre.y + 400.0f}).DragTo(centre, 6).Then().Release();
  world.Step(10);
  EXPECT_TRUE(manager->mainMenuParent->activeSelf()) << "a drag that ends on Play is no click";

  input().Press(centre).DragTo({centre.x, centre.y + 400.0f}, 6).Then().Release();
  world.Step(10);
  EXPECT_TRUE(manager->mainMenuParent->activeSelf()) << "nor one that starts on it";

  input().Tap(centre);
  world.Step(3);
  EXPECT_FALSE(manager->mainMenuParent->activeSelf()) << "a tap is";
}

// Each Esc is checked on its own, because what it does depends on what is open: a card closes, the
// bare main menu asks to quit, the quit panel goes away again, and play turns into a pause.
TEST_F(GameScenePlayTest, EscClosesTheOpenPanelPausesPlayAndAsksBeforeQuitting) {
  OpenGame();
  auto* pause = engine::FindObjectOfType<game::PauseMenu>();
  ASSERT_NE(pause, nullptr);
  auto escape = [this] {
    input().TypeKey(engine::KeyCode::Escape);
    world.Step(2);
  };

  manager->SettingMenuOnBtnFunc();
  escape();
  EXPECT_FALSE(manager->settingMenuParent->activeSelf()) << "the open card closes first";
  EXPECT_FALSE(pause->quitPanel->activeSelf());
  escape();
  ASSERT_TRUE(pause->quitPanel->activeSelf()) << "then the main menu asks to quit";
  escape();
  EXPECT_FALSE(pause->quitPanel->activeSelf()) << "Esc again stays";
  EXPECT_FALSE(engine::Application::quitRequested());

  PlayUntilControl();
  EXPECT_TRUE(pause->pauseBtn->activeSelf());
  escape();
  EXPECT_TRUE(pause->pausePanel->activeSelf());
  EXPECT_FALSE(StaticChecks::canManualControl);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "game time stands still";
  pause->SoundBtnFunc();
  // The fallback of -1 tells a stored 0 apart from a key that was not written at all.
  EXPECT_EQ(world.store().GetInt("musicOnOrOff", -1), 0);
  EXPECT_EQ(pause->soundLabel->text, "SOUND: OFF");
  escape();
  EXPECT_FALSE(pause->pausePanel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(StaticChecks::canManualControl);

  pause->PauseBtnFunc();
  pause->MainMenuBtnFunc();
  world.Advance(1.5f);
  // From here `manager` points at the controller of the earlier load. It is only compared as an
  // address, not followed, and the new objects are looked up again.
  ASSERT_NE(GameplayManager::_instance(), manager) << "the level was loaded afresh";
  EXPECT_TRUE(GameplayManager::_instance()->mainMenuParent->activeSelf());
  // The pause had set the time scale to 0. Leaving for the main menu must restore it, or the fresh
  // scene would stand still.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  engine::FindObjectOfType<game::PauseMenu>()->QuitBtnFunc();
  EXPECT_TRUE(engine::Application::quitRequested());
  // The request is static and would otherwise still be set for later tests in the same process.
  engine::Application::ResetQuit();
}

TEST_F(GameScenePlayTest, EscClosesTheMenusTheShareSheetAndTheSkinPopUpOneAtATime) {
  OpenGame();
  auto* pause = engine::FindObjectOfType<game::PauseMenu>();
  auto* skins = game::SkinsHandler::_instance();
  ASSERT_NE(pause, nullptr);
  ASSERT_NE(skins, nullptr);
  ASSERT_TRUE(skins->AutoSkinUnlockedPopUpParent);
  auto escape = [this] {
    input().TypeKey(engine::KeyCode::Escape);
    world.Step(2);
  };

  manager->LevelsShowBtnFunc();
  escape();
  EXPECT_FALSE(manager->levelsMenuParent->activeSelf());
  manager->SkinShowBtnFunc();
  escape();
  EXPECT_FALSE(manager->skinsMenuParent->activeSelf());
  EXPECT_FALSE(pause->quitPanel->activeSelf()) << "each Esc closes one panel";

  // Use takes ownership of the sheet and hands back a reference, which the test keeps to open it
  // and to ask whether it still shows.
  auto& sheet = engine::Sdk::Current().Use(
      std::make_unique<engine::DesktopShareSheet>([](const std::string&) { return true; }));
  // Three layers are stacked here: skins menu, unlock pop-up and share sheet. The three Esc
  // presses below must take them off in reverse order, leaving no press over that could open the
  // quit panel.
  manager->SkinShowBtnFunc();
  skins->AutoSkinUnlockedPopUpParent->SetActive(true);
  sheet.Show({"Brindlow", "come and play", ""});
  ASSERT_TRUE(sheet.showing());
  escape();
  EXPECT_FALSE(sheet.showing()) << "the sheet on top closes first";
  EXPECT_TRUE(skins->AutoSkinUnlockedPopUpParent->activeSelf());
  escape();
  EXPECT_FALSE(skins->AutoSkinUnlockedPopUpParent->activeSelf());
  EXPECT_TRUE(manager->skinsMenuParent->activeSelf());
  escape();
  EXPECT_FALSE(manager->skinsMenuParent->activeSelf());
  EXPECT_FALSE(pause->quitPanel->activeSelf());
}

TEST_F(GameScenePlayTest, EachHintShowsTheFirstTimeItIsNeededOncePerInstallation) {
  using game::HintBanner;
  OpenGame();
  PlayUntilControl();
  const Vector2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.4f};
  input().Press(centre).Then(3).Release();  // the first throw
  world.Advance(0.6f);
  HintBanner* banner = HintBanner::_instance();
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->hintPanel->activeSelf());
  EXPECT_EQ(banner->hintTxt->text, "Tap to call the axe back");
  // The key is stored as soon as the hint shows, not when it goes, and it is what outlasts the
  // level.
  EXPECT_EQ(world.store().GetInt(HintBanner::kRecallKey, 0), 1);
  world.Advance(banner->showSeconds + 0.1f);
  EXPECT_FALSE(banner->hintPanel->activeSelf()) << "a hint goes after a few seconds";

  manager->EnableLevelEndGraphicsFunc();  // the finish line opens the reward zone
  EXPECT_EQ(banner->hintTxt->text, "Drag up to hit a target");
  EXPECT_EQ(world.store().GetInt(HintBanner::kRewardTargetKey, 0), 1);

  manager->ReplayBtnFunc();
  world.Advance(1.5f);
  // Replay loads the scene again, so the controller is fetched anew before PlayUntilControl uses
  // it.
  manager = GameplayManager::_instance();
  PlayUntilControl();
  // The throw and the wait are the same as the first time, so the stored key is what keeps the
  // banner hidden.
  input().Press(centre).Then(3).Release();
  world.Advance(0.6f);
  EXPECT_FALSE(HintBanner::_instance()->hintPanel->activeSelf()) << "shown once, not per level";
}

// The menus, the pause and quit panels and the level-end panel with every one of its buttons,
// on screens of each shape: no button shown leaves the window.
class GameSceneLayoutTest : public GameScenePlayTest,
                            public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // The size is static, so without this reset later tests would run in the last shape set here.
  void TearDown() override {
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
  }
  // Climbs from the parent upwards and returns the nearest masked ancestor, or null when the
  // button is in no scrolling list.
  static engine::RectTransform* MaskAbove(const engine::Component& component) {
    for (engine::Transform* t = component.transform()->parent(); t; t = t->parent())
      if (t->gameObject()->GetComponent<engine::RectMask>())
        return dynamic_cast<engine::RectTransform*>(t);
    return nullptr;
  }
  // Rectangles that don't overlap give a negative size, not an empty one. With a from 0 to 100 and
  // b from 150 to 200 on x, the left edge is 150, the right edge 100 and the width -50, so callers
  // test for <= 0.
  static engine::Rect Intersection(const engine::Rect& a, const engine::Rect& b) {
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    return {x, y, std::min(a.x + a.width, b.x + b.width) - x,
            std::min(a.y + a.height, b.y + b.height) - y};
  }
  void ExpectButtonsInside(float width, float height) {
    // One step first, so that the layout follows the panel just opened before any rectangle is
    // read.
    world.Step();
    int checked = 0;
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
      engine::Rect r = dynamic_cast<engine::RectTransform*>(button->transform())->PixelRect();
      const std::string& name = button->gameObject()->name();
      // In a scrolling list only the part inside the list's mask shows (and takes presses).
      if (engine::RectTransform* mask = MaskAbove(*button)) {
        r = Intersection(r, mask->PixelRect());
        // A button scrolled wholly out of its list can't be seen, so it is neither checked nor
        // counted.
        if (r.width <= 0 || r.height <= 0) continue;
      }
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height)
          << name << " at " << r.x << "," << r.y << " size " << r.width << "x" << r.height;
      ++checked;
    }
    // Guards against a pass by default: with no button found, the loop would check nothing.
    EXPECT_GT(checked, 0);
  }
};

TEST_P(GameSceneLayoutTest, EveryButtonShownStaysInsideTheWindow) {
  const auto [width, height] = GetParam();
  // The size is set before the scene opens, so the canvas is laid out for this shape from the
  // start.
  engine::Screen::SetSize(width, height);
  OpenGame();
  auto* pause = engine::FindObjectOfType<game::PauseMenu>();
  ASSERT_NE(pause, nullptr);
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  // The entries form a chain and must run in this order: most begin by closing what the one before
  // them opened.
  const std::vector<std::pair<const char*, std::function<void()>>> screens = {
      {"main menu", [] {}},
      {"settings", [this] { manager->SettingMenuOnBtnFunc(); }},
      {"levels",
       [this] {
         manager->SettingMenuOffBtnFunc();
         manager->LevelsShowBtnFunc();
       }},
      {"skins",
       [this] {
         manager->LevelsHideBtnFunc();
         manager->SkinShowBtnFunc();
       }},
      {"quit",
       [this, pause] {
         manager->SkinHideBtnFunc();
         pause->EscapePressed();
       }},
      {"play",
       [this, pause] {
         pause->StayBtnFunc();
         PlayUntilControl();
       }},
      {"pause", [pause] { pause->PauseBtnFunc(); }},
      {"level end",
       [this, pause] {
         pause->ResumeBtnFunc();
         // The panel and its buttons are switched on by hand, inactive ones included, to get the
         // fullest layout instead of the few buttons one particular result would show.
         manager->levelPassFailMenuParent->SetActive(true);
         for (auto* child : manager->levelPassFailMenuParent->GetComponentsInChildren<Button>(true))
           child->gameObject()->SetActive(true);
       }},
  };
  for (const auto& [name, show] : screens) {
    SCOPED_TRACE(name);
    show();
    ExpectButtonsInside(w, h);
  }
}

// A portrait window, the same turned to landscape, and a small one that is nearly square.
INSTANTIATE_TEST_SUITE_P(Shapes, GameSceneLayoutTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{960, 540},
                                           std::pair{320, 400}));

}  // namespace
