#include "app/GameApp.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "platform/audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"
#include "platform/sdk/DesktopSdk.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/SettingsStore.h"
#include "state/StaticChecks.h"

namespace app {
namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

void PrintState(const engine::Engine& engine) {
  nlohmann::json state = game::StaticChecks::ToJson();
  state["activeScene"] = engine.activeScene()->name();
  std::cout << state.dump() << std::endl;
}

}  // namespace

int RunGame(const Options& options) {
  if (!options.headless) {
    std::cerr << "brindlow: the window is not available in this build yet; run with --headless\n";
    return 1;
  }
  engine::Statics::ResetAll();
  if (options.seed) engine::Random::InitState(*options.seed);

  const std::filesystem::path dataDir = engine::ResolveDataDirectory(options.dataDir);
  engine::SettingsStore store(dataDir);
  engine::SettingsStore::SetCurrent(&store);
  engine::InstallDesktopSdk(engine::Sdk::Current(), {dataDir, {}});

  int status = 0;
  {
    engine::Engine engine;
    const std::filesystem::path assets = ResolveAssetsDirectory(options.assetsDir);
    engine::SoundManager::SetCurrent(engine::CreateSoundManager(true, assets / "sounds"));
    if (!SetUpGame(engine, assets)) {
      status = 1;
    } else {
      engine.LoadSceneAsync(0);
      const int frames = options.frames.value_or(600);
      for (int i = 0; i < frames && engine.loadError().empty(); ++i) {
        engine.Frame(kHeadlessFrameTime);
        engine::SoundManager::Current().Update(kHeadlessFrameTime);
      }
      if (!engine.loadError().empty()) {
        std::cerr << "brindlow: " << engine.loadError() << "\n";
        status = 1;
      } else if (options.printState) {
        PrintState(engine);
      }
    }
  }
  engine::SoundManager::SetCurrent(nullptr);
  engine::SettingsStore::SetCurrent(nullptr);
  return status;
}

}  // namespace app
