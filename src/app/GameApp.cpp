#include "app/GameApp.h"

#include <SDL.h>

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/AutoplayBot.h"
#include "app/Display.h"
#include "app/LaunchDirector.h"
#include "app/LevelFile.h"
#include "app/RunHooks.h"
#include "app/Startup.h"
#include "app/StartupProbe.h"
#include "app/StateHash.h"
#include "level/LevelAssembler.h"
#include "platform/audio/SoundManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentPrefetch.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"
#include "platform/core/SystemInfo.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Screen.h"
#include "platform/sdk/DesktopSdk.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/SettingsStore.h"
#include "presentation/FpsReadouts.h"
#include "state/StaticChecks.h"

namespace app {
namespace {

constexpr float kFixedFrameTime = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;
// A safety net for bot runs without --frames: about 14 hours of game time.
constexpr int kAutoplayFrameCap = 3000000;
constexpr const char* kLogFileName = "brindlow.log";

void PrintState(engine::Engine& engine) {
  nlohmann::json state = game::StaticChecks::ToJson();
  state["activeScene"] = engine.activeScene()->name();
  state["stateHash"] = StateHash(engine);
  std::cout << state.dump() << std::endl;
}

void BeginFrame(Display& display) {
  const glm::ivec2 size = display.context().DrawableSize();
  engine::Screen::SetSize(size.x, size.y);
  display.context().BeginFrame();
}

// One frame of the game, the same in the window, offscreen and headless: the bot's input, the
// engine's frame (its systems in order, sound last), then the launch options and the bot's look.
void StepFrame(engine::Engine& engine, Display* display, LaunchDirector& director, AutoplayBot* bot,
               RunHooks& hooks, float delta) {
  if (display) BeginFrame(*display);
  if (bot) bot->BeforeFrame(engine);
  hooks.BeforeFrame();
  delta = hooks.FrameTime(delta);
  engine.Frame(delta);
  hooks.AfterFrame(delta);
  director.AfterFrame(engine);
  if (bot) bot->AfterFrame(engine);
}

// Runs frames of a fixed length with no window: headless runs and screenshots.
bool RunFixedFrames(engine::Engine& engine, Display* display, const Options& options,
                    AutoplayBot* bot, RunHooks& hooks) {
  LaunchDirector director(options);
  StartupProbe probe;
  // With the bot and no --frames, the run lasts as long as its attempts.
  const int frames = options.frames.value_or(bot ? kAutoplayFrameCap : 600);
  for (int i = 0; i < frames && engine.loadError().empty() && !engine::Application::quitRequested();
       ++i) {
    if (bot && bot->Finished()) break;
    StepFrame(engine, display, director, bot, hooks, kFixedFrameTime);
    if (options.afterFrame && options.afterFrame(engine)) break;
    if (!display) continue;
    if (i + 1 == frames && !options.screenshot.empty()) {
      std::string error;
      if (!engine::WritePng(display->context().ReadPixels(), options.screenshot, error)) {
        std::cerr << "brindlow: " << error << "\n";
        return false;
      }
    }
    display->context().Present();
    probe.AfterPresent();
  }
  return true;
}

// The interactive loop: real time, window events, pause while minimised.
void RunWindow(engine::Engine& engine, Display& display, const Options& options, AutoplayBot* bot,
               RunHooks& hooks) {
  LaunchDirector director(options);
  StartupProbe probe;
  bool running = true;
  bool minimised = false;
  int frames = 0;
  Uint64 last = SDL_GetPerformanceCounter();
  while (running && engine.loadError().empty() && !engine::Application::quitRequested()) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised = true;
        if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN)
          minimised = false;
      }
      ForwardEvent(event);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    float delta =
        static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
    last = now;
    if (minimised) {
      SDL_Delay(50);  // the game's time stands still while nobody can see it
      continue;
    }
    delta = delta > kLongestFrame ? kLongestFrame : delta;
    StepFrame(engine, &display, director, bot, hooks, delta);
    if (bot && bot->Finished()) running = false;
    display.context().Present();
    probe.AfterPresent();
    if (options.frames && ++frames >= *options.frames) running = false;
  }
}

// Loads the level file every attempt plays; a fault is one line on stderr.
bool UseLevelFile(engine::Engine& engine, const std::string& file,
                  const std::filesystem::path& assets) {
  LevelFile level;
  std::string error;
  engine::GameObject* levelTemplate = nullptr;
  if (ReadLevelFile(file, assets, level, error))
    levelTemplate =
        engine::ContentLibrary::Of(engine).LoadPrefabText(level.name, level.text, error);
  if (!levelTemplate) {
    std::cerr << "brindlow: " << error << "\n";
    return false;
  }
  game::LevelAssembler::levelOverride = levelTemplate;
  return true;
}

}  // namespace

int RunGame(const Options& asked) {
  Options options = asked;
  RunHooks hooks;
  if (std::string error; !hooks.Begin(options, error)) {
    std::cerr << "brindlow: " << error << "\n";
    return 2;  // a --replay file that cannot be played back
  }
  std::string missing;
  const std::filesystem::path assets = FindAssets(options.assetsDir, missing);
  if (assets.empty()) {
    std::cerr << "brindlow: " << missing << "\n";
    return 1;
  }
  DescribeApp(assets);
  engine::Statics::ResetAll();
  engine::Application::ResetQuit();
  game::FpsReadoutToggle::shown = options.fps;
  if (options.seed) engine::Random::InitState(*options.seed);

  const std::filesystem::path dataDir = engine::ResolveDataDirectory(options.dataDir);
  // The log goes to its file; stderr shows only errors unless asked for more.
  engine::Log::SetEcho(options.verbose);
  if (std::string logError; !engine::Log::SetFile(dataDir / kLogFileName, logError))
    engine::Log::Error("brindlow: " + logError);
  engine::SettingsStore store =
      hooks.replaying() ? hooks.ReplayStore() : engine::SettingsStore(dataDir);
  hooks.StartRecording(store);
  const engine::SettingsStore::CurrentScope useStore(store);

  // Once a window is open the content is parsed on a thread of its own while the engine and the
  // start-up scene come up, so loading the game scene stalls the loop less. (Started earlier it
  // slows the opening of the window; runs on a fixed clock gain nothing from it, and the
  // documents parsed on that thread keep their memory in its heap.)
  std::optional<engine::ContentPrefetch> prefetch;
  std::unique_ptr<Display> display;
  if (!options.headless || !options.screenshot.empty()) {
    // Trying an input mode on a desktop: the mouse also acts as a finger, for the touch modes.
    if (!options.inputMode.empty()) SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    std::string error;
    display = Display::Open(options, error);
    if (!display) {
      std::cerr << "brindlow: cannot open a window (" << error
                << "); run with --headless to play without one\n";
      return 1;
    }
    engine::SystemInfo::graphicsDeviceVersion = display->device().VersionText();
    if (!display->offscreen()) prefetch.emplace(assets);
  }

  int status = 0;
  {
    engine::Engine engine;
    engine::InstallDesktopSdk(engine::Sdk::Current(), {dataDir, {}});
    const bool silent = options.headless || !options.screenshot.empty();
    // The bot and the monkey play through scripted input, also in a window.
    SDL_Window* window = display && !display->offscreen() && !options.autoplay && !options.monkey
                             ? display->context().Window()
                             : nullptr;
    std::unique_ptr<AutoplayBot> bot;
    if (options.autoplay) bot = std::make_unique<AutoplayBot>(*options.autoplay);
    EngineSetup setup;
    setup.assets = assets;
    setup.device = display ? &display->device() : nullptr;
    setup.buildFrames = display != nullptr;
    if (window) setup.input = std::make_unique<engine::SdlInputBackend>(window);
    // The window is open, so SDL is running: the audio device opens beside the first frames.
    setup.sound = engine::CreateSoundManager(silent, assets / "sounds", display != nullptr);
    if (!AssembleEngine(engine, std::move(setup))) {
      status = 1;
    } else if (!options.levelFile.empty() && !UseLevelFile(engine, options.levelFile, assets)) {
      status = 1;
    } else {
      engine.LoadSceneAsync(0);
      if (display && !display->offscreen())
        RunWindow(engine, *display, options, bot.get(), hooks);
      else if (!RunFixedFrames(engine, display.get(), options, bot.get(), hooks))
        status = 1;
      if (std::string error; !hooks.Finish(error)) {
        std::cerr << "brindlow: " << error << "\n";
        status = 1;
      }
      if (!engine.loadError().empty()) {
        std::cerr << "brindlow: " << engine.loadError() << "\n";
        status = 1;
      } else if (options.printState) {
        PrintState(engine);
      }
    }
  }
  game::LevelAssembler::levelOverride = nullptr;
  engine::Log::ReportRepeats();
  std::string closeError;
  engine::Log::SetFile({}, closeError);
  return status;
}

}  // namespace app
