#pragma once

#include <memory>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Objects.h"
#include "platform/store/SettingsStore.h"
#include "support/TempDir.h"

namespace testing_support {

// A fresh app for one test: a new engine with its statics at their app-start defaults, the
// scripted SDKs, a null sound manager, a settings store in a temporary data directory, a fixed
// seed and a fixed frame time of 1/60 s.
class TestWorld {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  TestWorld();
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  engine::Engine& engine() { return *engine_; }
  // Runs `frames` frames.
  void Step(int frames = 1);
  // Runs frames until `seconds` of game time have passed.
  void Advance(float seconds);
  engine::GameObject* Create(const char* name = "GameObject");
  const std::filesystem::path& dataDir() const { return dataDir_.path(); }
  engine::SettingsStore& store() { return *store_; }
  // Closes and reopens the store, as a restart of the app would.
  void ReopenStore();

 private:
  TempDir dataDir_;
  std::unique_ptr<engine::SettingsStore> store_;
  std::optional<engine::SettingsStore::CurrentScope> useStore_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
