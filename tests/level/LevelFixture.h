#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "level/GameplayManager.h"
#include "level/LevelTypes.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace level_test {

// A fresh app with the level flow's types registered, and helpers to build a small scene.
class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterLevelTypes();
    world = std::make_unique<testing_support::TestWorld>();
  }
  void TearDown() override { world.reset(); }

  engine::GameObject* Object(const char* name, engine::Transform* parent = nullptr) {
    engine::GameObject* object = world->Create(name);
    if (parent) object->transform()->SetParent(parent, false);
    return object;
  }
  template <typename T>
  T* UiPiece(const char* name) {
    return engine::CreateUiObject(name)->AddComponent<T>();
  }
  engine::ScriptedInputBackend& input() {
    return *engine::InputSystem::Current()->backendAs<engine::ScriptedInputBackend>();
  }
  void PressKey(engine::KeyCode key) {
    input().KeyDown(key);
    world->Step();
    input().KeyUp(key);
    world->Step();
  }
  // A manager on its own object; it starts in the next step.
  game::GameplayManager* Manager() {
    return Object("GameplayManager")->AddComponent<game::GameplayManager>();
  }

  std::unique_ptr<testing_support::TestWorld> world;
};

}  // namespace level_test
