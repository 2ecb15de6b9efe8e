/*
 * Builds the scene that level-end tests share: a fresh app with a manager wired to its pass and
 * fail panel, rewarded videos scripted to load, and a game scene whose loads are counted. SetUp
 * only wires things together; StartLevel then sets the level numbers, runs the first step and
 * waits out the loading screen. Tests read the outcome from the manager's pieces, from sceneLoads
 * and from the scripted services.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "level/GameplayManager.h"
#include "level/LevelTypes.h"
#include "level/LevelsVariables.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Gradient.h"
#include "platform/sdk/ScriptedAnalyticsSdk.h"
#include "platform/sdk/ScriptedRewardedVideoSdk.h"
#include "platform/sdk/ScriptedWebClient.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "state/StaticChecks.h"
#include "support/TestWorld.h"

namespace levelend_test {

using engine::GameObject;
using engine::Ref;

// A level controller with the level-end panel, an ad façade and a game scene that reloads
// (counted), in a fresh app. The controller starts on the first step.
class LevelEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterLevelTypes();
    world = std::make_unique<testing_support::TestWorld>();
    // The callback captures the fixture, so the world must not outlive it; TearDown sees to that.
    world->engine().RegisterBuildScene(1, "Game", [this](engine::Scene&, std::string&) {
      ++sceneLoads;
      return true;
    });
    // Set before the ad manager is created, so any load it starts already gets this outcome.
    video().SetLoadOutcome(engine::ScriptedRewardedVideoSdk::LoadOutcome::Ready);
    ads = world->Create("AdManager")->AddComponent<game::AdManager>();

    manager = world->Create("GameplayManager")->AddComponent<game::GameplayManager>();
    for (auto* field : {&manager->levelPassFailMenuParent, &manager->nextLevelBtn,
                        &manager->skipLevelBtn, &manager->replayBtn, &manager->popUpMsgParent,
                        &manager->canvasRef, &manager->reviveCountDownParent,
                        &manager->loadingScreenParent, &manager->soundOnBtn, &manager->soundOffBtn})
      *field = Ref<GameObject>(world->Create("Piece"));
    manager->reviveBtn = Ref<GameObject>(engine::CreateUiObject("Revive"));
    // Starts empty, so any fill that ReviveFill reports later was put there by the manager.
    manager->reviveBtn->AddComponent<engine::Image>()->fillAmount = 0.0f;
    manager->coins2xBtn = Ref<GameObject>(engine::CreateUiObject("Coins2x"));
    manager->coins2xBtn->AddComponent<engine::Image>();
    manager->coins2xBtn->AddComponent<engine::Button>();
    manager->passOrFailTxt = TextPiece("PassOrFail");
    manager->XPercentCompletedTxt = TextPiece("XPercent");
    manager->collectedCoinsTxt = TextPiece("CollectedCoins");
    manager->popUpMsgTxt = TextPiece("PopUp");
    manager->reviveCountDownTxt = TextPiece("ReviveCountDown");

    GameObject* flyText = engine::CreateUiObject("XRewardFlyText");
    flyText->AddComponent<engine::Text>();
    flyText->transform()->SetLocalPosition({250.0f, 400.0f, 0.0f});
    // Serves as a template for flying reward texts and stays hidden itself.
    flyText->SetActive(false);
    manager->xRewardFlyTxtPrefab2D = Ref<GameObject>(flyText);

    GameObject* level = world->Create("LevelTemplate");
    level->SetActive(false);
    level->AddComponent<game::LevelsVariables>();
    manager->lowLevelsGraphicsPrefabs.emplace_back(level);
    manager->fogColorGradient = engine::Gradient({{engine::Color::white(), 0.0f}});
    manager->progressBarColorGradient = engine::Gradient({{engine::Color::white(), 0.0f}});
  }
  // Destroys the world while the fixture's members are still alive. The raw pointers manager and
  // ads must not be used after this.
  void TearDown() override { world.reset(); }

  // Starts the level on `level` with `highest` unlocked and lets the loading screen pass.
  void StartLevel(int level, int highest) {
    // Both statics have to be set before the step below, on which the manager starts and reads the
    // level. Call this once per test, after any change to the template.
    game::StaticChecks::currentLevel = level;
    game::StaticChecks::HighestUnlockedLevel = highest;
    world->Step();
    world->Advance(1.1f);
    // Drops whatever start-up reported, so EventsWith counts only what the test itself causes.
    analytics().Clear();
  }

  Ref<engine::Text> TextPiece(const char* name) {
    return Ref<engine::Text>(engine::CreateUiObject(name)->AddComponent<engine::Text>());
  }
  static bool Shown(const Ref<GameObject>& object) { return object->activeSelf(); }
  float ReviveFill() const { return manager->reviveBtn->GetComponent<engine::Image>()->fillAmount; }

  // Looks the service up on each call. The cast to a reference throws if the current service is of
  // another type, so a wrong setup fails at once.
  static engine::ScriptedRewardedVideoSdk& video() {
    return dynamic_cast<engine::ScriptedRewardedVideoSdk&>(engine::Sdk::Current().RewardedVideo());
  }
  static engine::ScriptedAnalyticsSdk& analytics() {
    return dynamic_cast<engine::ScriptedAnalyticsSdk&>(engine::Sdk::Current().Analytics());
  }
  static engine::ScriptedWebClient& web() {
    return dynamic_cast<engine::ScriptedWebClient&>(engine::Sdk::Current().Web());
  }
  int EventsWith(engine::ProgressionStatus status) const {
    int count = 0;
    // The comparison adds 1 for a match and 0 otherwise; with no events the count is 0.
    for (const auto& event : analytics().Events()) count += event.status == status;
    return count;
  }

  std::unique_ptr<testing_support::TestWorld> world;
  // Both objects belong to the world; these pointers only refer to them.
  game::GameplayManager* manager = nullptr;
  game::AdManager* ads = nullptr;
  // Counts loads of the scene registered as index 1, which is how a test sees that a replay or
  // next level reloaded the game.
  int sceneLoads = 0;
};

}  // namespace levelend_test
