// The game's frames while its internet check runs against a network that never answers: the
// main menu, headless, with the unlock-all button pressed every half second (each press asks for
// a fresh check when none is under way) and the online state refreshed as in a window run. One
// iteration is one frame; the figure that matters is `max_frame_ms`, the longest frame of the
// run, which must stay far below a frame's budget however long the check takes (`check_s`).
//
// Run it through bench/measure-connection-check, which gives it a network of its own where the
// black-hole address swallows connections and the name server swallows questions. Run bare, the
// addresses below may fail at once, and `check_s` shows it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Startup.h"
#include "level/GameplayManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/sdk/CurlWebClient.h"
#include "platform/sdk/DesktopSdk.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/SettingsStore.h"
#include "support/SourceTree.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kFramesBetweenPresses = 30;

std::string FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

void RunFramesWhileChecking(benchmark::State& state, const std::string& address) {
  testing_support::TempDir data;
  engine::Statics::ResetAll();
  engine::Application::ResetQuit();
  engine::Log::SetEcho(false);
  engine::SettingsStore store(data.path());
  const engine::SettingsStore::CurrentScope useStore(store);
  engine::Engine engine;
  engine::WebClientSettings web;
  web.referenceAddress = address;
  engine::InstallDesktopSdk(engine::Sdk::Current(), {data.path(), web});
  engine::Sdk& sdk = engine::Sdk::Current();
  sdk.Connection().SetRefreshInterval(std::chrono::seconds(30));
  app::EngineSetup setup;
  setup.assets = testing_support::kSourceAssetsDir;
  setup.buildFrames = false;
  if (!app::AssembleEngine(engine, std::move(setup))) {
    state.SkipWithError("the engine did not start");
    return;
  }
  engine.LoadSceneAsync(1);
  for (int i = 0; i < 5; ++i) engine.Frame(kFrameTime);
  if (!engine.loadError().empty() || !game::GameplayManager::_instance()) {
    state.SkipWithError("the game scene did not load");
    return;
  }

  double longest = 0.0;
  int frames = 0;
  int answers = 0;
  double checking = 0.0;
  Clock::time_point checkStarted{};
  bool wasChecking = false;
  for (auto _ : state) {
    const auto started = Clock::now();
    sdk.PollConnection();
    if (frames % kFramesBetweenPresses == 0)
      if (game::GameplayManager* manager = game::GameplayManager::_instance())
        manager->UnlockAllLevelsBtnFunc();
    engine.Frame(kFrameTime);
    const auto ended = Clock::now();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(ended - started).count());
    ++frames;
    const bool checkingNow = sdk.Connection().Checking();
    if (checkingNow && !wasChecking) checkStarted = started;
    if (!checkingNow && wasChecking) {
      ++answers;
      checking += std::chrono::duration<double>(ended - checkStarted).count();
    }
    wasChecking = checkingNow;
  }
  state.counters["max_frame_ms"] = longest;
  state.counters["checks_answered"] = answers;
  state.counters["check_s"] = answers ? checking / answers : 0.0;
  state.counters["online"] = sdk.Connection().IsOnline() ? 1 : 0;
  engine::CurlWebClient::WaitForChecks(web.timeout);
}

void BM_FramesWhileCheckingABlackHoleAddress(benchmark::State& state) {
  RunFramesWhileChecking(state, FromEnvironment("BRINDLOW_BENCH_BLACK_HOLE", "http://10.9.0.2/"));
}
void BM_FramesWhileCheckingBehindASilentResolver(benchmark::State& state) {
  RunFramesWhileChecking(
      state, FromEnvironment("BRINDLOW_BENCH_UNRESOLVED", "https://probe.brindlow.test/"));
}

// Long enough for the default time-out of 5 s to end at least one check.
constexpr double kSeconds = 12.0;
BENCHMARK(BM_FramesWhileCheckingABlackHoleAddress)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(kSeconds);
BENCHMARK(BM_FramesWhileCheckingBehindASilentResolver)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(kSeconds);

}  // namespace
