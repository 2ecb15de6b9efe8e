#include "app/BrowserFrameLoop.h"

#include <emscripten.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSession.h"
#include "app/StateHash.h"
#include "level/GameplayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/store/BrowserStorage.h"
#include "platform/store/DataDirectory.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/ThrowController.h"
#include "state/StaticChecks.h"

namespace app {
namespace {

// The run the page is playing; it outlives main, which returns once the frames are handed over.
std::unique_ptr<GameSession> gSession;
Options gOptions;

// clang-format off
EM_JS(bool, InBrowserPage, (), { return typeof window !== 'undefined' && typeof document !== 'undefined'; });
// clang-format on
// clang-format off
EM_JS(void, TellPageTheRunEnded, (int status), {
  if (Module['onRunEnded']) Module['onRunEnded'](status);
});
// clang-format on

void Frame(void*) {
  if (gSession->WindowFrame()) return;
  emscripten_cancel_main_loop();
  const int status = gSession->Finish();
  gSession.reset();
  TellPageTheRunEnded(status);
}

void StartRun() {
  gSession = std::make_unique<GameSession>(gOptions);
  if (!gSession->Start()) {
    const int status = gSession->Finish();
    gSession.reset();
    TellPageTheRunEnded(status);
    return;
  }
  // 0 frames per second: one frame per requestAnimationFrame, which the browser holds while
  // the tab is hidden.
  emscripten_set_main_loop_arg(&Frame, nullptr, 0, 0);
}

// The buttons a player can tap now, by the method their click calls, at their centres.
nlohmann::json TappableButtons(engine::Engine& engine) {
  nlohmann::json buttons = nlohmann::json::object();
  engine.ForEachGameObject([&](engine::GameObject& object) {
    for (engine::Button* button : object.GetComponents<engine::Button>()) {
      auto* rect = dynamic_cast<engine::RectTransform*>(button->transform());
      if (!rect || !button->isActiveAndEnabled() || !button->IsInteractable()) continue;
      const engine::Vector2 centre = rect->PixelRect().center();
      for (const auto& binding : button->onClick.bindings)
        buttons[binding.method] = {centre.x, centre.y};
    }
    return true;
  });
  return buttons;
}

}  // namespace

bool BrowserPlays(const Options& options) {
  return InBrowserPage() && !options.headless && options.screenshot.empty();
}

int PlayInBrowser(const Options& options) {
  gOptions = options;
  engine::OpenBrowserStorage(engine::ResolveDataDirectory(options.dataDir), &StartRun);
  return 0;
}

}  // namespace app

// The page's test hook: what a browser test needs to see of the game, as JSON (the saved
// counters, the scene, whether the axe is in the hand, where the buttons a player taps are, in
// pixels from the bottom left). The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brindlow_state_json() {
  static std::string text;
  nlohmann::json state = game::StaticChecks::ToJson();
  engine::Engine* engine = app::gSession ? app::gSession->engine() : nullptr;
  if (engine && engine->activeScene()) {
    state["activeScene"] = engine->activeScene()->name();
    state["stateHash"] = std::to_string(app::StateHash(*engine));  // beyond a JS number
    state["screen"] = {engine::Screen::width(), engine::Screen::height()};
    state["buttons"] = app::TappableButtons(*engine);
    if (const game::ThrowController* thrower = game::ThrowController::_instance())
      state["weaponInHand"] = thrower->hasWeapon;
    if (const game::GameplayManager* manager = game::GameplayManager::_instance()) {
      const auto shown = [](const engine::Ref<engine::GameObject>& object) {
        return object && object->activeInHierarchy();
      };
      state["levelEndShown"] = shown(manager->levelPassFailMenuParent);
      state["levelWon"] = shown(manager->nextLevelBtn);
      // The aim marker turns green while the aim is on something the axe can strike.
      state["aimOnTarget"] = manager->axeAimImage && manager->axeAimImage->isActiveAndEnabled() &&
                             manager->axeAimImage->color == engine::Color::green();
    }
  }
  text = state.dump();
  return text.c_str();
}
