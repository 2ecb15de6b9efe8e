#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "level/GameplayManager.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "progression/LevelsHandler.h"
#include "progression/SkinsHandler.h"
#include "state/StaticChecks.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace menu_test {

// The shipped game started as a player starts it: the start-up scene reads the store and
// opens the game scene, whose menus are then driven by taps on their buttons.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { world = std::make_unique<testing_support::TestWorld>(); }
  void TearDown() override { world.reset(); }

  // Starts the app and waits for the menu.
  void StartGame() {
    ASSERT_EQ(testing_support::LoadShippedMaterials(), "");
    engine::ContentLibrary::Of(world->engine()).SetAssetsDir(engine::AssetPaths::Root());
    ASSERT_EQ(engine::RegisterBuildScenes(world->engine(), engine::AssetPaths::Root()), "");
    world->engine().LoadSceneAsync(0);
    WaitForGameScene();
  }

  // Quits and starts again over the same saved settings: the game's statics start from their
  // defaults and the store is opened anew (the engine itself is kept).
  void RestartGame() {
    world->ReopenStore();
    game::StaticChecks::ResetToDefaults();
    game::LevelsHandler::ResetStatics();
    game::SkinsHandler::ResetStatics();
    world->engine().LoadSceneAsync(0);
    WaitForGameScene();
  }

  // After a level load: the new game scene, past its loading screen.
  void WaitForGameScene() {
    const game::GameplayManager* before = game::GameplayManager::_mainInstance.cached();
    for (int frame = 0; frame < 600; ++frame) {
      world->Step();
      engine::Scene* scene = world->engine().activeScene();
      game::GameplayManager* now = game::GameplayManager::_instance();
      if (scene && scene->buildIndex() == 1 && now && now != before) break;
    }
    ASSERT_NE(game::GameplayManager::_instance(), nullptr) << "the game scene did not open";
    world->Advance(1.2f);
  }

  engine::GameObject* Find(const std::string& path) {
    const std::string trimmed = path[0] == '/' ? path.substr(1) : path;
    const auto slash = trimmed.find('/');
    const std::string rootName = trimmed.substr(0, slash);
    for (engine::GameObject* root : world->engine().activeScene()->GetRootGameObjects()) {
      if (root->name() != rootName) continue;
      if (slash == std::string::npos) return root;
      engine::Transform* found = root->transform()->Find(trimmed.substr(slash + 1));
      return found ? found->gameObject() : nullptr;
    }
    return nullptr;
  }

  bool Shown(const std::string& path) {
    engine::GameObject* object = Find(path);
    return object && object->activeInHierarchy();
  }

  std::string TextOf(const std::string& path) {
    engine::GameObject* object = Find(path);
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no text at " + path + ">";
  }

  engine::ScriptedInputBackend& input() {
    return *engine::InputSystem::Current()->backendAs<engine::ScriptedInputBackend>();
  }

  // Scrolls the list holding the element at `path` (if any) so that it sits in the middle.
  void Reveal(const std::string& path) {
    engine::GameObject* object = Find(path);
    if (!object) return;
    for (engine::Transform* t = object->transform(); t; t = t->parent()) {
      auto* scroll = t->gameObject()->GetComponent<engine::ScrollRect>();
      if (!scroll) continue;
      auto* item = dynamic_cast<engine::RectTransform*>(object->transform());
      auto* viewport = dynamic_cast<engine::RectTransform*>(t);
      const float itemMiddle = item->PixelRect().center().y;
      const float viewMiddle = viewport->PixelRect().center().y;
      const float perUnit = viewport->PixelRect().height / viewport->rect().height;
      scroll->SetOffset(scroll->Offset() + (viewMiddle - itemMiddle) / perUnit);
      world->Step();
      return;
    }
  }

  // Taps the middle of the element at `path` with the pointer, as a finger would (scrolling it
  // into view first).
  void Tap(const std::string& path) {
    Reveal(path);
    engine::GameObject* object = Find(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->activeInHierarchy()) << path << " is hidden";
    auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    ASSERT_NE(rect, nullptr) << path;
    input().Tap(rect->PixelRect().center());
    world->Step(3);
  }

  static constexpr const char* kMenu = "/Canvas/Main Menu";
  static std::string LevelButton(int level) {
    return std::string(kMenu) + "/Levels Menu/Card/Level Buttons/Grid/Level " +
           std::to_string(level);
  }
  static std::string SkinButton(int skin) {
    return std::string(kMenu) + "/Skins Menu/Sheet/Skin Buttons/Grid/Skin " + std::to_string(skin);
  }

  std::unique_ptr<testing_support::TestWorld> world;
};

}  // namespace menu_test
