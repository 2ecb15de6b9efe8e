#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "level/LevelTypes.h"
#include "platform/anim/Animator.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Objects.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/Materials.h"
#include "player/LevelsVariables.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"
#include "state/StaticChecks.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace player_test {

// A fresh app with the shipped player character standing at the origin facing +Z, a main
// camera behind its shoulder and an empty level layout (one enemy group still standing, so no
// walk raises itself).
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterLevelTypes();
    world = std::make_unique<testing_support::TestWorld>();
    ASSERT_EQ(testing_support::LoadShippedMaterials(), "");
    library().SetAssetsDir(engine::AssetPaths::Root());
    camera = world->Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform()->SetPosition({0.4f, 1.8f, -3.0f});
    level = world->Create("Level")->AddComponent<game::LevelsVariables>();
  }
  void TearDown() override { world.reset(); }

  engine::ContentLibrary& library() { return engine::ContentLibrary::Of(world->engine()); }
  engine::ScriptedInputBackend& input() {
    return *engine::InputSystem::Current()->backendAs<engine::ScriptedInputBackend>();
  }

  // Places the character from `file` and runs its first frame; play is then live.
  void Spawn(const std::string& file = "prefabs/players/Skin00.json") {
    world->Step();  // the level layout counts its lists first
    game::LevelsVariables::totalEnemyGroupCount = 1;
    std::string error;
    engine::GameObject* tmpl = library().LoadPrefab(file, error);
    ASSERT_NE(tmpl, nullptr) << error;
    character = engine::Instantiate(*tmpl, engine::Vector3{}, engine::Quaternion::identity());
    player = character->GetComponent<game::PlayerController>();
    thrower = character->GetComponent<game::ThrowController>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(thrower, nullptr);
    world->Step();
    game::LevelsVariables::totalEnemyGroupCount = 1;
    game::StaticChecks::canManualControl = true;
  }

  engine::Animator& animator() { return *thrower->animator; }
  engine::Transform& axe() { return *thrower->weapon; }

  // Lifts the finger after a press in one frame, then lets the throw clip release the axe.
  void ThrowNow() {
    input().Tap({270, 480});
    world->Step();
    for (int i = 0; i < 60 && thrower->hasWeapon; ++i) world->Step();
    ASSERT_FALSE(thrower->hasWeapon) << "the throw clip never let the axe go";
  }

  std::unique_ptr<testing_support::TestWorld> world;
  engine::GameObject* camera = nullptr;
  game::LevelsVariables* level = nullptr;
  engine::GameObject* character = nullptr;
  game::PlayerController* player = nullptr;
  game::ThrowController* thrower = nullptr;
};

}  // namespace player_test
