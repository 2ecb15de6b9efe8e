/*
 * Plays the skins shop, the skin handed out for winning levels, and the fit of both menus in
 * several window shapes. Shop tests seed coins or flags in the store, start the game, tap skin
 * buttons, and compare the store, the statics and the shirt the character wears. The hand-out
 * tests either set the current level and call the handler directly, or win a level and go on to
 * the next scene. The layout test at the end sets the window size before the game starts and
 * measures the panels in pixels.
 */
#include <gtest/gtest.h>

#include "level/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "player/PlayerOutfit.h"
#include "progression/MenuFixture.h"
#include "progression/SkinsHandler.h"
#include "state/StaticChecks.h"

namespace menu_test {
namespace {

using game::StaticChecks;

class SkinsMenuTest : public MenuTest {
 protected:
  const std::string skins = std::string(kMenu) + "/Skins Menu";

  void OpenSkins() {
    Tap(std::string(kMenu) + "/Skins");
    ASSERT_TRUE(Shown(skins));
  }
  // Reads the saved amount, not the static one; -1 tells a key that was never written from a
  // balance of 0.
  int Coins() { return world->store().GetInt("totalCoins", -1); }
  std::string Question() const { return skins + "/Buy Question"; }
  // Taps a locked skin and says yes to its price.
  void Buy(int skin) {
    Tap(SkinButton(skin));
    // If the question doesn't open, only Buy is left early; the test goes on and its own checks
    // fail as well.
    ASSERT_TRUE(Shown(Question()));
    Tap(Question() + "/Card/Buy");
  }
  // The shirt colour the character wears now.
  engine::Color Shirt() {
    engine::GameObject* player =
        game::GameplayManager::_instance()->currentSelectedPlayerSkinObject.get();
    // Without a character this gives a default colour, so a comparison fails or passes on a value
    // and nothing is dereferenced.
    return player ? player->GetComponent<game::PlayerOutfit>()->shirt : engine::Color{};
  }
  // Gives the text only while both the panel and its text are shown, so an empty result means that
  // no shortfall is on display.
  std::string Shortfall(int skin) {
    return Shown(SkinButton(skin) + "/Shortfall") && Shown(SkinButton(skin) + "/Shortfall Text")
               ? TextOf(SkinButton(skin) + "/Shortfall Text")
               : "";
  }
  // The index isn't checked: the game must be running and `skin` must be below the size of
  // playerSkinPrefabs.
  engine::GameObject* Template(int skin) {
    return game::GameplayManager::_instance()->playerSkinPrefabs[skin].get();
  }
};

TEST_F(SkinsMenuTest, FreshInstallShowsSkinZeroWornAndTheOthersPriced) {
  StartGame();
  OpenSkins();
  EXPECT_TRUE(Shown(SkinButton(0) + "/Selected"));
  EXPECT_FALSE(Shown(SkinButton(0) + "/Cost"));
  for (int skin = 1; skin < 15; ++skin) {
    SCOPED_TRACE(skin);
    EXPECT_FALSE(Shown(SkinButton(skin) + "/Selected"));
    EXPECT_TRUE(Shown(SkinButton(skin) + "/Cost"));
    EXPECT_TRUE(Shown(SkinButton(skin) + "/Lock Shade"));
    // The price is 10000 times the skin's number, from 10000 for skin 1 to 140000 for skin 14.
    EXPECT_EQ(TextOf(SkinButton(skin) + "/Cost"), std::to_string(10000 * skin));
    EXPECT_EQ(Shortfall(skin), "");
  }
}

TEST_F(SkinsMenuTest, EverySkinButtonSellsADifferentLookingTemplate) {
  StartGame();
  auto* manager = game::GameplayManager::_instance();
  // An ASSERT, because the loops below index all 15 entries.
  ASSERT_EQ(manager->playerSkinPrefabs.size(), 15u);
  // Starting b at a + 1 compares each pair once: 15 * 14 / 2 = 105 pairs.
  for (size_t a = 0; a < 15; ++a)
    for (size_t b = a + 1; b < 15; ++b) {
      const auto* x = Template(a)->GetComponent<game::PlayerOutfit>();
      const auto* y = Template(b)->GetComponent<game::PlayerOutfit>();
      // Only the shirt colour and the number of pieces are compared. Two skins with the same shirt
      // therefore need different piece counts to pass, even if their pieces differ.
      EXPECT_FALSE(x->shirt == y->shirt && x->pieces.size() == y->pieces.size())
          << "skins " << a << " and " << b << " look alike";
    }
}

TEST_F(SkinsMenuTest, BuyingWithExactCoinsDressesTheCharacterAndSurvivesARestart) {
  // Exactly the price of skin 3, 3 * 10000, so a balance equal to the price must be enough and
  // leave 0.
  world->store().SetInt("totalCoins", 30000);
  StartGame();
  OpenSkins();
  Buy(3);
  EXPECT_FALSE(Shown(Question()));
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(StaticChecks::totalCoins, 0);
  EXPECT_EQ(world->store().GetInt("isSkinsUnlocked3", 0), 1);
  EXPECT_EQ(world->store().GetInt("currentSelectedSkin", 0), 3);
  EXPECT_TRUE(Shown(SkinButton(3) + "/Selected"));
  EXPECT_FALSE(Shown(SkinButton(3) + "/Cost"));
  EXPECT_FALSE(Shown(SkinButton(0) + "/Selected"));
  // Held as a value, so it can be compared again after the restart has opened a new scene.
  const engine::Color viking = Template(3)->GetComponent<game::PlayerOutfit>()->shirt;
  EXPECT_EQ(Shirt(), viking);

  RestartGame();
  // RestartGame has reset the statics, so this 3 was read back from the store.
  EXPECT_EQ(StaticChecks::currentSelectedSkin, 3);
  EXPECT_EQ(Shirt(), viking);
  OpenSkins();
  EXPECT_TRUE(Shown(SkinButton(3) + "/Selected"));
  EXPECT_FALSE(Shown(SkinButton(3) + "/Lock Shade"));
}

TEST_F(SkinsMenuTest, TheShopAsksOnceBeforeSpendingAndANoSpendsNothing) {
  // Enough for skin 2 once but not twice: one purchase leaves 25000 - 20000 = 5000, and any second
  // charge would show in the balance.
  world->store().SetInt("totalCoins", 25000);
  StartGame();
  OpenSkins();
  Tap(SkinButton(2));
  ASSERT_TRUE(Shown(Question()));
  EXPECT_EQ(TextOf(Question() + "/Card/Question"), "BUY THIS SKIN FOR 20000 COINS?");
  EXPECT_EQ(Coins(), 25000) << "nothing is spent on the tap";
  EXPECT_EQ(world->store().GetInt("isSkinsUnlocked2", 0), 0);

  Tap(Question() + "/Card/Cancel");
  EXPECT_FALSE(Shown(Question()));
  EXPECT_EQ(Coins(), 25000);
  EXPECT_EQ(StaticChecks::currentSelectedSkin, 0);

  Tap(SkinButton(2));
  input().TypeKey(engine::KeyCode::Escape);
  world->Step(2);
  EXPECT_FALSE(Shown(Question())) << "Esc answers no";
  EXPECT_TRUE(Shown(skins)) << "and leaves the menu open";
  EXPECT_EQ(Coins(), 25000);

  Buy(2);
  EXPECT_EQ(Coins(), 5000) << "one yes, one purchase";
  EXPECT_EQ(StaticChecks::currentSelectedSkin, 2);
  Tap(SkinButton(2));
  EXPECT_FALSE(Shown(Question())) << "an owned skin is worn without a question";
  EXPECT_EQ(Coins(), 5000);
}

TEST_F(SkinsMenuTest, TooFewCoinsShowTheShortfallOnTheTappedSkinOnly) {
  world->store().SetInt("totalCoins", 7500);
  StartGame();
  OpenSkins();
  Tap(SkinButton(1));
  // The shortfall is price minus coins: 10000 - 7500 = 2500 here, and 20000 - 7500 = 12500 for
  // skin 2 below.
  EXPECT_EQ(Shortfall(1), "Need 2500");
  EXPECT_EQ(Shortfall(2), "");
  Tap(SkinButton(2));
  EXPECT_EQ(Shortfall(1), "");
  EXPECT_EQ(Shortfall(2), "Need 12500");
  EXPECT_EQ(Coins(), 7500);
  EXPECT_EQ(world->store().GetInt("isSkinsUnlocked2", 0), 0);
  EXPECT_EQ(StaticChecks::currentSelectedSkin, 0);

  // Selecting an owned skin clears the panel.
  Tap(SkinButton(0));
  EXPECT_EQ(Shortfall(2), "");
  // The fallback of -1 proves that skin 0 was really written, since 0 is also the skin worn by
  // default.
  EXPECT_EQ(world->store().GetInt("currentSelectedSkin", -1), 0);
}

TEST_F(SkinsMenuTest, ASkinBeyondTheTemplatesIsComingSoonEvenWhenUnlocked) {
  world->store().SetInt("isSkinsUnlocked14", 1);
  StartGame();
  // Leaves templates 0 to 13, so button 14 has a saved unlock but nothing to wear. It has to
  // follow StartGame, which creates the manager, and come before the tap.
  game::GameplayManager::_instance()->playerSkinPrefabs.resize(14);
  OpenSkins();
  Tap(SkinButton(14));
  EXPECT_EQ(TextOf("/Canvas/Pop Up Message/Card/Text"), "More Player Skins Are Coming Soon");
  EXPECT_EQ(StaticChecks::currentSelectedSkin, 0);
  // Still the fallback: the refused tap must not save an index that has no template.
  EXPECT_EQ(world->store().GetInt("currentSelectedSkin", -1), -1);
}

TEST_F(SkinsMenuTest, BuyingTheLastLockedSkinSetsTheAllUnlockedFlag) {
  // Unlocks skins 1 to 13, which leaves 14 as the only locked one; the flag must stay 0 until that
  // one is bought.
  for (int skin = 1; skin < 14; ++skin)
    world->store().SetInt("isSkinsUnlocked" + std::to_string(skin), 1);
  StartGame();
  OpenSkins();
  EXPECT_EQ(StaticChecks::isAllSkinsUnlocked, 0);
  Buy(14);
  EXPECT_EQ(StaticChecks::isAllSkinsUnlocked, 1);
  EXPECT_EQ(world->store().GetInt("isAllSkinsUnlocked", 0), 1);
}

// The automatic unlock, as it runs when a level is won.
TEST_F(SkinsMenuTest, WinningALevelHandsOutTheSkinOfItsBandOnce) {
  // Skins come in bands of seven levels, level / 7 in whole numbers: 6 gives 0 and so nothing, 7
  // to 13 give skin 1, 14 gives skin 2, 98 and 100 give skin 14. Level 101 would also divide to 14
  // but lies past the last level and gives nothing, as does a band whose skin is already owned.
  struct Case {
    int level;
    bool alreadyBought;
    int handedOut;  // -1: nothing
  } cases[] = {{6, false, -1}, {7, false, 1},   {7, true, -1},    {8, false, 1},   {13, false, 1},
               {14, false, 2}, {98, false, 14}, {100, false, 14}, {101, false, -1}};
  StartGame();
  auto* skinsHandler = game::SkinsHandler::_instance();
  ASSERT_NE(skinsHandler, nullptr);
  const std::string popUp = "/Canvas/Skin Unlocked Pop Up";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Every flag is rewritten for each case. Otherwise skin 1, handed out at level 7, would still
    // be owned at level 8 and nothing would be given.
    for (int skin = 1; skin < 15; ++skin)
      world->store().SetInt("isSkinsUnlocked" + std::to_string(skin),
                            c.alreadyBought && skin == 1 ? 1 : 0);
    // A pop-up left open by the previous case would look like a new hand-out.
    Find(popUp)->SetActive(false);
    StaticChecks::currentLevel = c.level;
    skinsHandler->AutoSkinUnlockFunc();
    world->Step();
    EXPECT_EQ(Shown(popUp), c.handedOut >= 0);
    // Goes through all the skins, so unlocking a wrong or an additional one fails too.
    for (int skin = 1; skin < 15; ++skin)
      EXPECT_EQ(world->store().GetInt("isSkinsUnlocked" + std::to_string(skin), 0),
                skin == c.handedOut || (c.alreadyBought && skin == 1) ? 1 : 0)
          << "skin " << skin;
  }
}

TEST_F(SkinsMenuTest, ThePopUpShowsTheNewSkinAndItsButtonWearsIt) {
  StartGame();
  StaticChecks::currentLevel = 7;
  game::SkinsHandler::_instance()->AutoSkinUnlockFunc();
  world->Step();
  const std::string popUp = "/Canvas/Skin Unlocked Pop Up";
  ASSERT_TRUE(Shown(popUp));
  EXPECT_NE(Find(popUp + "/Card/Picture/Picture"), nullptr);
  // No level has been won in play here, so the choice dresses the character at once; after a real
  // win it waits for the next level.
  Tap(popUp + "/Card/Select");
  EXPECT_FALSE(Shown(popUp));
  EXPECT_EQ(world->store().GetInt("currentSelectedSkin", 0), 1);
  EXPECT_EQ(Shirt(), Template(1)->GetComponent<game::PlayerOutfit>()->shirt);
}

// Saved values out of range read as safe ones.
TEST_F(SkinsMenuTest, AStaleSkinIndexWearsSkinZero) {
  // Valid indices are 0 to 14, one for each template.
  world->store().SetInt("currentSelectedSkin", 99);
  StartGame();
  EXPECT_EQ(StaticChecks::currentSelectedSkin, 0);
  EXPECT_EQ(Shirt(), Template(0)->GetComponent<game::PlayerOutfit>()->shirt);
  int lines = 0;
  for (const std::string& line : engine::Log::Lines())
    if (line.find("saved skin 99") != std::string::npos) ++lines;
  // Exactly one line: the bad value must be reported, but not again on later reads.
  EXPECT_EQ(lines, 1);
  OpenSkins();
  EXPECT_TRUE(Shown(SkinButton(0) + "/Selected"));
}

TEST_F(SkinsMenuTest, FlagsThatAreNotZeroOrOneReadAsTheirDefaults) {
  // Each value falls outside what its key allows. The unlock flags fall back to 0, the music flag
  // to 1 and the highest level to 1, which is also the level the game then starts on.
  world->store().SetInt("isSkinsUnlocked2", 7);
  world->store().SetInt("isAllSkinsUnlocked", -3);
  world->store().SetInt("musicOnOrOff", 5);
  world->store().SetInt("HighestUnlockedLevel", 0);
  StartGame();
  EXPECT_EQ(StaticChecks::isAllSkinsUnlocked, 0);
  EXPECT_EQ(StaticChecks::musicOnOrOff, 1);
  EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 1);
  EXPECT_EQ(StaticChecks::currentLevel, 1);
  OpenSkins();
  EXPECT_TRUE(Shown(SkinButton(2) + "/Lock Shade"));
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

TEST_F(SkinsMenuTest, WinningLevelSevenAnnouncesSkinOneOverTheLevelEndPanel) {
  // Play starts at the highest unlocked level, so this win is of level 7: it opens level 8 and
  // hands out skin 7 / 7 = 1.
  world->store().SetInt("HighestUnlockedLevel", 7);
  StartGame();
  Tap(std::string(kMenu) + "/Play");
  world->Advance(0.5f);
  input().TypeKey(engine::KeyCode::P);  // the debug key that finishes the level
  const std::string popUp = "/Canvas/Skin Unlocked Pop Up";
  for (int frame = 0; frame < 60 * 20 && !Shown(popUp); ++frame) world->Step();
  ASSERT_TRUE(Shown(popUp));
  EXPECT_TRUE(Shown("/Canvas/Level Pass Fail Menu"));
  EXPECT_EQ(world->store().GetInt("isSkinsUnlocked1", 0), 1);
  EXPECT_EQ(world->store().GetInt("HighestUnlockedLevel", 0), 8);

  // Chosen now, worn from the next level on: the character under the level-end panel stays.
  const engine::GameObject* winner =
      game::GameplayManager::_instance()->currentSelectedPlayerSkinObject.get();
  Tap(popUp + "/Card/Select");
  world->Step(5);
  EXPECT_FALSE(Shown(popUp));
  EXPECT_EQ(world->store().GetInt("currentSelectedSkin", 0), 1);
  // Compares the object itself and not its look, so rebuilding the character under the panel would
  // fail.
  EXPECT_EQ(game::GameplayManager::_instance()->currentSelectedPlayerSkinObject.get(), winner);
  EXPECT_TRUE(game::StaticChecks::isLevelFinish);
  Tap("/Canvas/Level Pass Fail Menu/Next Level");
  WaitForGameScene();
  // The new scene reads the saved choice, which is why the shirt changes only now.
  EXPECT_EQ(game::StaticChecks::currentLevel, 8);
  EXPECT_EQ(Shirt(), Template(1)->GetComponent<game::PlayerOutfit>()->shirt);
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

// The panels of both menus stay on screen, and the skins sheet clear of the bar below it, in a
// portrait phone, the reference shape and a landscape window.
class MenuLayoutTest : public MenuTest, public ::testing::WithParamInterface<engine::Vector2> {};

TEST_P(MenuLayoutTest, PanelsFitTheWindow) {
  const engine::Vector2 size = GetParam();
  engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
  StartGame();
  // Activates only the named object, so its parents' state stays as it was, and steps once before
  // measuring. The panels stay active for the later measurements.
  auto pixels = [this](const std::string& path) {
    Find(path)->SetActive(true);
    world->Step();
    return dynamic_cast<engine::RectTransform*>(Find(path)->transform())->PixelRect();
  };
  // Allows half a pixel for rounding at each edge, and rejects a panel squeezed to no height,
  // which would otherwise count as inside.
  auto inside = [&size](const engine::Rect& r) {
    return r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= size.x + 0.5f &&
           r.yMax() <= size.y + 0.5f && r.height > 0.0f;
  };
  const std::string levels = std::string(kMenu) + "/Levels Menu";
  const std::string skins = std::string(kMenu) + "/Skins Menu";
  EXPECT_TRUE(inside(pixels(levels + "/Card")));
  EXPECT_TRUE(inside(pixels(levels + "/Card/Level Buttons")));
  EXPECT_TRUE(inside(pixels(levels + "/Card/Unlock All Levels")));
  const engine::Rect sheet = pixels(skins + "/Sheet");
  const engine::Rect bar = pixels(skins + "/Skin Content");
  EXPECT_TRUE(inside(sheet));
  EXPECT_TRUE(inside(bar));
  // Pixel y grows upwards, so the sheet's lower edge must be at or above the bar's upper edge.
  EXPECT_GE(sheet.yMin(), bar.yMax());
  // The list must keep over a fifth of the window's height, which is 108 pixels in the 540 high
  // landscape window, where room is tightest.
  EXPECT_GT(pixels(skins + "/Sheet/Skin Buttons").height, 0.2f * size.y);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuLayoutTest,
                         ::testing::Values(engine::Vector2{540, 960}, engine::Vector2{1080, 1920},
                                           engine::Vector2{1080, 2340}, engine::Vector2{960, 540}));

}  // namespace
}  // namespace menu_test
