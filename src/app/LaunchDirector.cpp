#include "app/LaunchDirector.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "player/InputModeTryout.h"
#include "state/StaticChecks.h"

namespace app {
namespace {

constexpr int kStartupScene = 0;
constexpr int kGameScene = 1;
// The game scene shows its loading screen for its first second; the menu is up after it.
constexpr double kMenuUpAfter = 1.2;

}  // namespace

engine::Button* LaunchDirector::FindButtonCalling(engine::Engine& engine,
                                                  const std::string& method) {
  engine::Button* found = nullptr;
  engine.ForEachGameObject([&](engine::GameObject& object) {
    for (engine::Button* button : object.GetComponents<engine::Button>())
      for (const auto& binding : button->onClick.bindings)
        if (binding.method == method && button->isActiveAndEnabled() && button->IsInteractable()) {
          found = button;
          return false;
        }
    return true;
  });
  return found;
}

void LaunchDirector::AfterFrame(engine::Engine& engine) {
  if (!inputMode_.empty()) {
    engine::GameObject* tryout =
        engine::GameObject::Create("Input Mode Tryout", engine.persistentScene());
    tryout->AddComponent<game::InputModeTryout>()->mode = inputMode_;
    inputMode_.clear();
  }
  const int scene = engine.activeScene()->buildIndex();
  // The start-up scene has restored the saved level by now; the game scene reads it next frame.
  if (level_ && scene == kStartupScene) {
    game::StaticChecks::currentLevel = *level_;
    level_.reset();
  }
  if (!play_ || scene != kGameScene) return;
  const double now = engine.clock().time;
  if (gameSceneSince_ < 0.0) gameSceneSince_ = now;
  if (now - gameSceneSince_ < kMenuUpAfter) return;
  if (engine::Button* play = FindButtonCalling(engine, "PlayBtnFunc")) {
    play->Click();
    play_ = false;
  }
}

}  // namespace app
