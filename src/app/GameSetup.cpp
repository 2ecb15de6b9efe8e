#include "app/GameSetup.h"

#include <iostream>

#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Materials.h"
#include "state/GameStatics.h"
#include "state/GameSystems.h"
#include "state/RegisterAllComponents.h"

namespace app {

std::filesystem::path ResolveAssetsDirectory(const std::string& option) {
  return engine::AssetPaths::Configure(option);
}

bool SetUpGame(engine::Engine& engine, const std::filesystem::path& assets,
               engine::GraphicsDevice* device) {
  game::RegisterGameStatics();
  game::RegisterAllComponents();
  game::InstallGameSystems(engine, device);
  engine::ContentLibrary::Of(engine).SetAssetsDir(assets);
  std::string error;
  if (!engine::Materials::LoadDirectory(assets / "materials", error)) {
    std::cerr << "brindlow: " << error << "\n";
    return false;
  }
  error = engine::RegisterBuildScenes(engine, assets);
  if (!error.empty()) {
    std::cerr << "brindlow: " << error << "\n";
    return false;
  }
  return true;
}

void ForwardEvent(engine::Engine& /*engine*/, const SDL_Event& /*event*/) {}

}  // namespace app
