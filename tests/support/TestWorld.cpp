/*
 * Builds and tears down the app around one test. Process-wide state is reset first, then the store
 * is opened and made current, and only then is the engine assembled on top.
 */
#include "support/TestWorld.h"

#include <cmath>

#include "app/Startup.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"
#include "platform/sdk/Sdk.h"

namespace testing_support {

TestWorld::TestWorld() {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  engine::Statics::ResetAll();
  engine::Sdk::ResetCurrent();
  engine::Random::InitState(12345);
  store_ = std::make_unique<engine::SettingsStore>(dataDir_.path());
  useStore_.emplace(*store_);
  engine_ = std::make_unique<engine::Engine>();
  // The game's own start-up, without its window, its sound device or the shipped content.
  app::EngineSetup setup;
  setup.assets = AssetsDir();
  setup.loadContent = false;
  app::AssembleEngine(*engine_, std::move(setup));
}

TestWorld::~TestWorld() {
  // Taken down in reverse: the engine goes while the store is still current, and the scope ends
  // before the store it refers to.
  engine_.reset();
  useStore_.reset();
  store_.reset();
  engine::Sdk::ResetCurrent();
}

void TestWorld::ReopenStore() {
  useStore_.reset();
  store_.reset();
  store_ = std::make_unique<engine::SettingsStore>(dataDir_.path());
  useStore_.emplace(*store_);
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Frame(kFrameTime);
}

void TestWorld::Advance(float seconds) {
  // Rounds because the division may land just below a whole frame count, and truncating would lose
  // a frame.
  Step(static_cast<int>(std::lround(seconds / kFrameTime)));
}

engine::GameObject* TestWorld::Create(const char* name) {
  return engine::GameObject::Create(name);
}

}  // namespace testing_support
