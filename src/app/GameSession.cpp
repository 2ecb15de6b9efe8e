#include "app/GameSession.h"

#include <SDL.h>

#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "app/Display.h"
#include "app/LevelFile.h"
#include "app/Startup.h"
#include "app/StateHash.h"
#include "level/LevelAssembler.h"
#include "platform/audio/SoundManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"
#include "platform/core/SystemInfo.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Screen.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/DataDirectory.h"
#include "presentation/FpsReadouts.h"
#include "state/StaticChecks.h"
#ifdef __EMSCRIPTEN__
#include "platform/sdk/BrowserSdk.h"
#else
#include "platform/sdk/CurlWebClient.h"
#include "platform/sdk/DesktopSdk.h"
#endif

namespace app {
namespace {

constexpr float kFixedFrameTime = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;
// A safety net for bot runs without --frames: about 14 hours of game time.
constexpr int kAutoplayFrameCap = 3000000;
constexpr const char* kLogFileName = "brindlow.log";
// How old the online state may grow in a window run before it is checked again.
constexpr std::chrono::seconds kOnlineRefresh{30};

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

GameSession::GameSession(const Options& options) : options_(options) {}

GameSession::~GameSession() {
  // The engine goes first, while the window, the store and the log it uses are still there.
  director_.reset();
  bot_.reset();
  engine_.reset();
#ifndef __EMSCRIPTEN__
  // An internet check still under way is given its time-out to end before the process does:
  // the TLS library under libcurl cleans up at exit.
  engine::CurlWebClient::WaitForChecks(engine::WebClientSettings{}.timeout);
#endif
  game::LevelAssembler::levelOverride = nullptr;
  engine::Log::ReportRepeats();
  std::string closeError;
  engine::Log::SetFile({}, closeError);
}

bool GameSession::Windowed() const {
  return display_ && !display_->offscreen();
}

bool GameSession::Start() {
  status_ = 1;
  if (std::string error; !hooks_.Begin(options_, error)) {
    std::cerr << "brindlow: " << error << "\n";
    status_ = 2;  // a --replay file that cannot be played back
    return false;
  }
  std::string missing;
  assets_ = FindAssets(options_.assetsDir, missing);
  if (assets_.empty()) {
    std::cerr << "brindlow: " << missing << "\n";
    return false;
  }
  DescribeApp(assets_);
  engine::Statics::ResetAll();
  engine::Application::ResetQuit();
  game::FpsReadoutToggle::shown = options_.fps;
  if (options_.seed) engine::Random::InitState(*options_.seed);

  const std::filesystem::path dataDir = engine::ResolveDataDirectory(options_.dataDir);
  // The log goes to its file; stderr shows only errors unless asked for more.
  engine::Log::SetEcho(options_.verbose);
  if (std::string logError; !engine::Log::SetFile(dataDir / kLogFileName, logError))
    engine::Log::Error("brindlow: " + logError);
  if (hooks_.replaying())
    store_.emplace(hooks_.ReplayStore());
  else
    store_.emplace(dataDir);
  hooks_.StartRecording(*store_);
  useStore_.emplace(*store_);

  if (!options_.headless || !options_.screenshot.empty()) {
    // Trying an input mode on a desktop: the mouse also acts as a finger, for the touch modes.
    if (!options_.inputMode.empty()) SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    std::string error;
    display_ = Display::Open(options_, error);
    if (!display_) {
      std::cerr << "brindlow: cannot open a window (" << error
                << "); run with --headless to play without one\n";
      return false;
    }
    engine::SystemInfo::graphicsDeviceVersion = display_->device().VersionText();
    // Once a window is open the content is parsed on a thread of its own while the engine and
    // the start-up scene come up, so loading the game scene stalls the loop less. (Started
    // earlier it slows the opening of the window; runs on a fixed clock gain nothing from it,
    // and the documents parsed on that thread keep their memory in its heap.) The browser
    // build has no threads.
#ifndef __EMSCRIPTEN__
    if (!display_->offscreen()) prefetch_.emplace(assets_);
#endif
  }

  engine_ = std::make_unique<engine::Engine>();
#ifdef __EMSCRIPTEN__
  engine::InstallBrowserSdk(engine::Sdk::Current(), {dataDir, {}});
#else
  engine::InstallDesktopSdk(engine::Sdk::Current(), {dataDir, {}});
#endif
  const bool silent = options_.headless || !options_.screenshot.empty();
  // The bot and the monkey play through scripted input, also in a window.
  SDL_Window* window =
      Windowed() && !options_.autoplay && !options_.monkey ? display_->context().Window() : nullptr;
  // A player's window keeps the online state fresh in the background; other runs check only
  // when a button asks.
  if (window) engine::Sdk::Current().Connection().SetRefreshInterval(kOnlineRefresh);
  if (options_.autoplay)
    bot_ = std::make_unique<AutoplayBot>(
        *options_.autoplay, options_.bot == "novice" ? BotSkill::Novice : BotSkill::Expert,
        options_.seed.value_or(1));
  EngineSetup setup;
  setup.assets = assets_;
  setup.device = display_ ? &display_->device() : nullptr;
  setup.buildFrames = display_ != nullptr;
  if (window) setup.input = std::make_unique<engine::SdlInputBackend>(window);
    // The window is open, so SDL is running: the audio device opens beside the first frames. In
    // the browser it opens on the main thread, and the page resumes it on the first tap.
#ifdef __EMSCRIPTEN__
  const bool soundInBackground = false;
#else
  const bool soundInBackground = display_ != nullptr;
#endif
  setup.sound = engine::CreateSoundManager(silent, assets_ / "sounds", soundInBackground);
  if (!AssembleEngine(*engine_, std::move(setup))) return false;
  if (!options_.levelFile.empty() && !UseLevelFile(*engine_, options_.levelFile, assets_))
    return false;
  engine_->LoadSceneAsync(0);
  director_.emplace(options_);
  lastCounter_ = SDL_GetPerformanceCounter();
  status_ = 0;
  started_ = true;
  return true;
}

// One frame of the game, the same in the window, offscreen and headless: the bot's input, the
// engine's frame (its systems in order, sound last), then the launch options and the bot's look.
void GameSession::StepFrame(float delta) {
  if (display_) BeginFrame(*display_);
  if (bot_) bot_->BeforeFrame(*engine_);
  hooks_.BeforeFrame();
  engine::Sdk::Current().PollConnection();
  delta = hooks_.FrameTime(delta);
  engine_->Frame(delta);
  hooks_.AfterFrame(delta);
  director_->AfterFrame(*engine_);
  if (bot_) bot_->AfterFrame(*engine_);
}

void GameSession::RunFixedFrames() {
  // With the bot and no --frames, the run lasts as long as its attempts.
  const int frames = options_.frames.value_or(bot_ ? kAutoplayFrameCap : 600);
  for (int i = 0;
       i < frames && engine_->loadError().empty() && !engine::Application::quitRequested(); ++i) {
    if (bot_ && bot_->Finished()) break;
    StepFrame(kFixedFrameTime);
    if (options_.afterFrame && options_.afterFrame(*engine_)) break;
    if (!display_) continue;
    if (i + 1 == frames && !options_.screenshot.empty()) {
      std::string error;
      if (!engine::WritePng(display_->context().ReadPixels(), options_.screenshot, error)) {
        std::cerr << "brindlow: " << error << "\n";
        status_ = 1;
        return;
      }
    }
    display_->context().Present();
    probe_.AfterPresent();
  }
}

// The interactive frame: real time, window events, pause while minimised.
bool GameSession::WindowFrame() {
  if (!windowOpen_ || !engine_->loadError().empty() || engine::Application::quitRequested())
    return false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) windowOpen_ = false;
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
      if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
          event.window.event == SDL_WINDOWEVENT_SHOWN)
        minimised_ = false;
    }
    ForwardEvent(event);
  }
  const Uint64 now = SDL_GetPerformanceCounter();
  float delta =
      static_cast<float>(now - lastCounter_) / static_cast<float>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  if (minimised_) {
#ifndef __EMSCRIPTEN__
    SDL_Delay(50);  // the game's time stands still while nobody can see it
#endif
    return windowOpen_;
  }
  delta = delta > kLongestFrame ? kLongestFrame : delta;
  StepFrame(delta);
  if (bot_ && bot_->Finished()) windowOpen_ = false;
  display_->context().Present();
  probe_.AfterPresent();
  if (options_.frames && ++windowFrames_ >= *options_.frames) windowOpen_ = false;
  return windowOpen_ && engine_->loadError().empty() && !engine::Application::quitRequested();
}

int GameSession::Finish() {
  if (!started_) return status_;
  if (std::string error; !hooks_.Finish(error)) {
    std::cerr << "brindlow: " << error << "\n";
    status_ = 1;
  }
  if (!engine_->loadError().empty()) {
    std::cerr << "brindlow: " << engine_->loadError() << "\n";
    status_ = 1;
  } else if (options_.printState) {
    PrintState(*engine_);
  }
  return status_;
}

}  // namespace app
