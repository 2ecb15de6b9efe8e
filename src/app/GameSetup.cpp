#include "app/GameSetup.h"

#include <cstdlib>

#include "BuildInfo.h"
#include "platform/core/GameObject.h"
#include "state/GameStatics.h"
#include "state/Initialiser.h"

namespace app {

std::filesystem::path ResolveAssetsDirectory(const std::string& option) {
  if (!option.empty()) return option;
  if (const char* env = std::getenv("BRINDLOW_ASSETS"); env && *env) return env;
  return buildinfo::kAssetsDir;
}

bool SetUpGame(engine::Engine& engine, const std::filesystem::path& /*assets*/,
               engine::GraphicsDevice* /*device*/) {
  game::RegisterGameStatics();
  engine.RegisterBuildScene(0, "Startup", [](engine::Scene& scene, std::string&) {
    engine::GameObject* root = engine::GameObject::Create("Initialiser", &scene);
    root->AddComponent<game::Initialiser>();
    engine::GameObject* analytics = engine::GameObject::Create("Analytics", &scene);
    root->GetComponent<game::Initialiser>()->analyticsObj =
        engine::Ref<engine::GameObject>(analytics);
    return true;
  });
  engine.RegisterBuildScene(1, "Game", [](engine::Scene& scene, std::string&) {
    engine::GameObject::Create("Level", &scene);
    return true;
  });
  return true;
}

}  // namespace app

namespace app {

void ForwardEvent(engine::Engine& /*engine*/, const SDL_Event& /*event*/) {}

}  // namespace app
