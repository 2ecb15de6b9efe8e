/*
 * Sets up a test world on the shipped assets and moves it into play by calling the manager
 * directly. The constructor registers component types, materials and build scenes; OpenGame must
 * then run before any other step, because it fills in the manager those steps use. The static
 * helpers find the scripted SDK, input and buttons in whatever scene is loaded.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/Startup.h"
#include "level/GameplayManager.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Objects.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/sdk/ScriptedAnalyticsSdk.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "state/StaticChecks.h"
#include "support/TestWorld.h"

namespace level_test {

// The shipped start-up and game scenes, played as a player would: the start-up scene opens the
// level, and the test presses the buttons the player would press.
class ShippedGameTest : public ::testing::Test {
 protected:
  ShippedGameTest() {
    app::RegisterComponentTypes();
    EXPECT_EQ(testing_support::LoadShippedMaterials(), "");
    engine::ContentLibrary::Of(world.engine()).SetAssetsDir(engine::AssetPaths::Root());
    // Both loaders return their error text, so comparing with an empty string prints the reason on
    // failure.
    EXPECT_EQ(engine::RegisterBuildScenes(world.engine(), engine::AssetPaths::Root()), "");
  }

  // Opens the start-up scene and waits for the level's main menu.
  void OpenGame() {
    world.engine().LoadSceneAsync(0);
    // The load is asynchronous, so the world runs for three seconds before the manager is read.
    world.Advance(3.0f);
    manager = game::GameplayManager::_instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->mainMenuParent->activeSelf());
    // Drops what start-up reported, so a test counts only events from the main menu on.
    analytics().Clear();
  }

  void PlayUntilControl() {
    manager->PlayBtnFunc();
    world.Advance(0.5f);
    ASSERT_TRUE(game::StaticChecks::canManualControl);
  }

  // An enemy reaching the character, then the revive button.
  void DieAndRevive() {
    manager->GameoverCallFunc();
    world.Advance(0.5f);
    manager->ReviveBtnFunc();
  }

  static engine::ScriptedAnalyticsSdk& analytics() {
    return dynamic_cast<engine::ScriptedAnalyticsSdk&>(engine::Sdk::Current().Analytics());
  }
  static int EventsWith(engine::ProgressionStatus status) {
    int count = 0;
    // The comparison adds 0 or 1: statuses A, B, A counted for A give 2.
    for (const auto& event : analytics().Events()) count += event.status == status;
    return count;
  }
  static engine::ScriptedInputBackend& input() {
    return *engine::InputSystem::Current()->backendAs<engine::ScriptedInputBackend>();
  }
  static engine::Button* ButtonNamed(const std::string& name) {
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>())
      if (button->gameObject()->name() == name) return button;
    return nullptr;
  }
  static engine::Vector2 CentreOf(engine::Button* button) {
    return CentreOf(dynamic_cast<engine::RectTransform*>(button->transform()));
  }
  static engine::Vector2 CentreOf(engine::RectTransform* rect) {
    return rect->PixelRect().center();
  }

  testing_support::TestWorld world;
  // Null until OpenGame has run.
  game::GameplayManager* manager = nullptr;
};

}  // namespace level_test
