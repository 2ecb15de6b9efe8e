/*
 * Plays the levels menu in the running game by taps, wheel and drags, then checks what is on
 * screen, the game's statics and the saved settings. A test that needs earlier progress writes it
 * to the store before StartGame, because start-up is when the store is read. OpenLevels comes
 * next, as the buttons can be tapped only while their menu is active. Expected values cover the
 * edges: first and last level, the step between open and locked, and saved numbers beyond the last
 * level.
 */
#include <gtest/gtest.h>

#include "level/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/sdk/ScriptedWebClient.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "progression/LevelsHandler.h"
#include "progression/MenuFixture.h"
#include "state/StaticChecks.h"

namespace menu_test {
namespace {

using game::StaticChecks;

class LevelsMenuTest : public MenuTest {
 protected:
  const std::string levels = std::string(kMenu) + "/Levels Menu";
  const std::string unlockAll = levels + "/Card/Unlock All Levels";

  // A failed ASSERT leaves only this helper, so the calling test still runs its remaining checks.
  void OpenLevels() {
    Tap(std::string(kMenu) + "/Levels");
    ASSERT_TRUE(Shown(levels));
  }
  // A missing button is neither unlocked nor locked: Shown is false for a path that isn't found,
  // and both looks need at least one part to be shown.
  bool LooksUnlocked(int level) {
    const std::string b = LevelButton(level);
    return Shown(b + "/Face") && Shown(b + "/Number") && !Shown(b + "/Locked") &&
           TextOf(b + "/Number") == std::to_string(level);
  }
  bool LooksLocked(int level) {
    const std::string b = LevelButton(level);
    return !Shown(b + "/Face") && !Shown(b + "/Number") && Shown(b + "/Locked");
  }
  // Shown tests the active state and not the position, so a look can be checked without scrolling;
  // this brings the button to where a player would see it.
  void ScrollTo(int level) { Reveal(LevelButton(level)); }
};

TEST_F(LevelsMenuTest, FreshInstallShowsLevelOneUnlockedAndTheRestLocked) {
  StartGame();
  OpenLevels();
  EXPECT_TRUE(LooksUnlocked(1));
  for (int level : {2, 3, 50, 100}) EXPECT_TRUE(LooksLocked(level)) << level;
  EXPECT_TRUE(Shown(unlockAll));

  // A locked level's button changes nothing.
  Tap(LevelButton(2));
  EXPECT_EQ(StaticChecks::currentLevel, 1);
  EXPECT_TRUE(Shown(levels));
}

// The hundred buttons are copies of one template, each dressed for its level: its number on both
// looks, its decade's colour, its own level bound to the button, and the boss tab on the levels
// played on a boss template (every sixth: the cycle holds a boss after five levels).
TEST_F(LevelsMenuTest, ButtonsAreMadeFromOneTemplateAndDressedPerLevel) {
  StartGame();
  OpenLevels();
  EXPECT_EQ(game::LevelsHandler::_instance()->levelCount(), 100);
  // The template must stay hidden, or the grid would show one button more than there are levels.
  EXPECT_FALSE(Shown(std::string(kMenu) + "/Levels Menu/Card/Level Buttons/Grid/Level Button"));
  for (int level : {1, 37, 100}) {
    SCOPED_TRACE(level);
    engine::GameObject* button = Find(LevelButton(level));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(TextOf(LevelButton(level) + "/Locked/Number"), std::to_string(level));
    auto* press = button->GetComponent<engine::Button>();
    ASSERT_NE(press, nullptr);
    // One binding exactly, so a tap acts once. It is an ASSERT because the next line reads element
    // 0.
    ASSERT_EQ(press->onClick.bindings.size(), 1u);
    EXPECT_EQ(press->onClick.bindings[0].arg, level);
  }
  auto faceOf = [this](int level) {
    return Find(LevelButton(level) + "/Face")->GetComponent<engine::Image>()->color;
  };
  // Levels 1 to 10 share a colour and 11 starts the next band: (level - 1) / 10 gives 0, 0 and 1
  // for levels 1, 10 and 11.
  EXPECT_EQ(faceOf(1), faceOf(10));
  EXPECT_NE(faceOf(10), faceOf(11));
  for (int level : {6, 12, 96}) EXPECT_TRUE(Shown(LevelButton(level) + "/Boss")) << level;
  // Levels 5 and 7 sit on either side of a boss level, and 100 = 16 * 6 + 4 shows that the last
  // level isn't one by itself.
  for (int level : {1, 5, 7, 100}) EXPECT_FALSE(Shown(LevelButton(level) + "/Boss")) << level;
}

TEST_F(LevelsMenuTest, ChoosingAnUnlockedLevelPlaysItWithoutRaisingTheHighest) {
  world->store().SetInt("HighestUnlockedLevel", 8);
  StartGame();
  OpenLevels();
  EXPECT_TRUE(LooksUnlocked(8));
  EXPECT_TRUE(LooksLocked(9));
  Tap(LevelButton(5));
  WaitForGameScene();
  EXPECT_EQ(StaticChecks::currentLevel, 5);
  EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 8);
  EXPECT_EQ(TextOf(std::string(kMenu) + "/Current Level/Text"), "Level 5");
}

TEST_F(LevelsMenuTest, WinningLevelOneUnlocksLevelTwoWhichThenPlays) {
  StartGame();
  Tap(std::string(kMenu) + "/Play");
  world->Advance(0.5f);
  input().TypeKey(engine::KeyCode::P);  // the debug key that finishes the level
  const std::string next = "/Canvas/Level Pass Fail Menu/Next Level";
  // Gives the level end up to 1200 frames to appear and stops at the first frame that shows it. On
  // a timeout the Tap below reports the button as missing or hidden.
  for (int frame = 0; frame < 60 * 20 && !Shown(next); ++frame) world->Step();
  Tap(next);
  WaitForGameScene();
  OpenLevels();
  EXPECT_TRUE(LooksUnlocked(2));
  EXPECT_TRUE(LooksLocked(3));
  StaticChecks::currentLevel = 1;  // as if the menu were opened from a replay of level 1
  Tap(LevelButton(2));
  WaitForGameScene();
  // Level 1 was set just before the tap, so a 2 here can only come from the button's own level.
  EXPECT_EQ(StaticChecks::currentLevel, 2);
  EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 2);
}

TEST_F(LevelsMenuTest, AllLevelsUnlockedHidesTheUnlockAllButton) {
  // A saved value above the hundred levels counts as all unlocked.
  world->store().SetInt("HighestUnlockedLevel", 130);
  StartGame();
  OpenLevels();
  ScrollTo(100);
  EXPECT_TRUE(LooksUnlocked(100));
  EXPECT_FALSE(Shown(unlockAll));
}

TEST_F(LevelsMenuTest, UnlockAllWritesEveryKeyAndSurvivesARestart) {
  StartGame();
  OpenLevels();
  Tap(unlockAll);
  // These keys count from zero, so level 100 is key 99 and key 100 must stay unwritten.
  // HighestUnlockedLevel counts from one and ends at 100.
  for (int i : {0, 1, 57, 99})
    EXPECT_EQ(world->store().GetInt("isLevelUnlocked" + std::to_string(i), 0), 1) << i;
  EXPECT_EQ(world->store().GetInt("isLevelUnlocked100", 0), 0);
  EXPECT_EQ(world->store().GetInt("HighestUnlockedLevel", 0), 100);
  EXPECT_FALSE(Shown(unlockAll));
  EXPECT_EQ(TextOf("/Canvas/Pop Up Message/Card/Text"), "All Levels Unlocked");
  ScrollTo(100);
  EXPECT_TRUE(LooksUnlocked(100));

  // The statics go back to their defaults here, so the unlocked look afterwards has to come from
  // the store.
  RestartGame();
  OpenLevels();
  ScrollTo(100);
  EXPECT_TRUE(LooksUnlocked(100));
  EXPECT_FALSE(Shown(unlockAll));
}

TEST_F(LevelsMenuTest, UnlockAllOfflineUnlocksNothingAndSaysSo) {
  StartGame();
  // Replaces the web client before the tap; the returned reference is what switches it offline.
  auto& web = engine::Sdk::Current().Use(std::make_unique<engine::ScriptedWebClient>());
  web.SetOnline(false);
  OpenLevels();
  Tap(unlockAll);
  EXPECT_EQ(world->store().GetInt("HighestUnlockedLevel", 0), 0);
  EXPECT_TRUE(LooksLocked(2));
  EXPECT_EQ(TextOf("/Canvas/Pop Up Message/Card/Text"), "Please Check The Internet Connection");
}

TEST_F(LevelsMenuTest, UnlockAllWithoutLevelButtonsReportsNoSuccess) {
  StartGame();
  OpenLevels();
  // With no button parents there is nothing to unlock, so neither the message nor the saved level
  // may appear.
  Find(levels)->GetComponent<game::LevelsHandler>()->levelBtnParents.clear();
  engine::Log::Clear();
  Tap(unlockAll);
  EXPECT_FALSE(Shown("/Canvas/Pop Up Message"));
  EXPECT_EQ(world->store().GetInt("HighestUnlockedLevel", 0), 0);
}

TEST_F(LevelsMenuTest, DragAndWheelScrollTheGridWithinItsEnds) {
  StartGame();
  OpenLevels();
  auto* scroll = Find(levels + "/Card/Level Buttons")->GetComponent<engine::ScrollRect>();
  const engine::Vector2 middle =
      dynamic_cast<engine::RectTransform*>(Find(levels + "/Card/Level Buttons")->transform())
          ->PixelRect()
          .center();
  input().MoveTo(middle).Scroll(-2.0f);
  world->Step(2);
  EXPECT_FLOAT_EQ(scroll->Offset(), 2 * 166.0f);
  // Two units down gave 332, so three back up would reach 332 - 498 = -166; the offset stops at 0
  // instead.
  input().Scroll(3.0f);
  world->Step(2);
  EXPECT_FLOAT_EQ(scroll->Offset(), 0.0f);  // not past the top

  // A drag moves the grid with the finger and taps nothing on the way.
  input().Press(middle).DragTo(middle + engine::Vector2{0, 300}, 10).Then().Release();
  world->Step(14);
  // The bound is loose because the drag is in screen pixels while the offset is in the list's own
  // units.
  EXPECT_GT(scroll->Offset(), 200.0f);
  EXPECT_EQ(StaticChecks::currentLevel, 1);
  // At 166 per unit this asks for far more than the list holds, so the offset must end exactly at
  // its maximum.
  input().MoveTo(middle).Scroll(-1000.0f);
  world->Step(2);
  EXPECT_FLOAT_EQ(scroll->Offset(), scroll->MaxOffset());
}

}  // namespace
}  // namespace menu_test
