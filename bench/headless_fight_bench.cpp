// The autoplay bot fighting through the shipped levels headless, as
// `brindlow --headless --autoplay 3 --seed 7` runs it from a fresh data folder: three attempts
// from level 1, every frame a fixed 1/60 s. One iteration is the whole run (a few thousand
// frames); run with --benchmark_repetitions and read the medians.
//
// Counters: frames, x real time (game seconds per second of CPU and of the clock), CPU
// microseconds a frame, and the share of the frame taken by the largest engine systems. The full
// split, by engine system and by component type, goes to stderr as a table after each run.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/LaunchDirector.h"
#include "app/Startup.h"
#include "platform/audio/SoundManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"
#include "platform/sdk/DesktopSdk.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/SettingsStore.h"
#include "support/SourceTree.h"
#include "support/TempDir.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kAttempts = 3;
constexpr uint64_t kSeed = 7;
constexpr int kFrameCap = 200000;

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct FightResult {
  int frames = 0;
  double cpuSeconds = 0.0;
  double wallSeconds = 0.0;
  std::string attempts;  // the bot's lines
  std::vector<engine::FrameProfile::Row> rows;
  std::string error;
};

// One whole run, the frames timed; the profile on when asked.
FightResult RunFight(bool profiled) {
  FightResult result;
  testing_support::TempDir data;
  engine::Statics::ResetAll();
  engine::Application::ResetQuit();
  engine::Random::InitState(kSeed);
  engine::Log::SetEcho(false);
  engine::SettingsStore store(data.path());
  const engine::SettingsStore::CurrentScope useStore(store);
  engine::Engine engine;
  engine::InstallDesktopSdk(engine::Sdk::Current(), {data.path(), {}});
  app::EngineSetup setup;
  setup.assets = testing_support::kSourceAssetsDir;
  setup.buildFrames = false;
  setup.sound = engine::CreateSoundManager(true, setup.assets / "sounds");
  if (!app::AssembleEngine(engine, std::move(setup))) {
    result.error = "the engine did not start";
    return result;
  }
  app::Options options;
  options.autoplay = kAttempts;
  app::LaunchDirector director(options);
  app::AutoplayBot bot(kAttempts);
  engine::FrameProfile& profile = engine.profile();
  profile.SetEnabled(profiled);
  const size_t botRow = profile.RowFor("autoplay bot");
  const size_t directorRow = profile.RowFor("launch options");

  // The bot's lines go to a string, not the benchmark's output.
  std::ostringstream lines;
  std::streambuf* const shown = std::cout.rdbuf(lines.rdbuf());
  engine.LoadSceneAsync(0);
  const double cpuStart = CpuSeconds();
  const auto wallStart = std::chrono::steady_clock::now();
  while (result.frames < kFrameCap && !bot.Finished() && engine.loadError().empty() &&
         !engine::Application::quitRequested()) {
    {
      const engine::FrameProfile::Scope timed(profile, botRow);
      bot.BeforeFrame(engine);
    }
    engine.Frame(kFrameTime);
    {
      const engine::FrameProfile::Scope timed(profile, directorRow);
      director.AfterFrame(engine);
    }
    {
      const engine::FrameProfile::Scope timed(profile, botRow);
      bot.AfterFrame(engine);
    }
    ++result.frames;
  }
  result.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  result.cpuSeconds = CpuSeconds() - cpuStart;
  std::cout.rdbuf(shown);
  result.attempts = lines.str();
  result.rows = profile.rows();
  if (!engine.loadError().empty()) result.error = "a scene did not load: " + engine.loadError();
  return result;
}

// A row's share of the run's CPU time, in percent.
double Share(const FightResult& run, const engine::FrameProfile::Row& row) {
  return run.cpuSeconds > 0.0 ? 100.0 * row.seconds / run.cpuSeconds : 0.0;
}

void PrintSplit(const FightResult& run) {
  std::vector<engine::FrameProfile::Row> rows = run.rows;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.seconds > b.seconds; });
  double counted = 0.0;
  std::fprintf(stderr, "\n%-48s %10s %8s %12s\n", "where the frame goes", "us/frame", "share",
               "calls/frame");
  for (const auto& row : rows) {
    if (row.name.find(" > ") == std::string::npos) counted += row.seconds;
    if (Share(run, row) < 0.3) continue;
    std::fprintf(stderr, "%-48s %10.2f %7.1f%% %12.1f\n", row.name.c_str(),
                 row.seconds * 1e6 / run.frames, Share(run, row),
                 static_cast<double>(row.calls) / run.frames);
  }
  const double rest = run.cpuSeconds - counted;
  std::fprintf(stderr, "%-48s %10.2f %7.1f%%\n", "(not in a row: frame loop, timers, rest)",
               rest * 1e6 / run.frames, 100.0 * rest / run.cpuSeconds);
  std::fprintf(stderr, "%-48s %10.2f %7.1f%%   (%d frames)\n", "whole frame, CPU",
               run.cpuSeconds * 1e6 / run.frames, 100.0, run.frames);
  std::fprintf(stderr, "%s", run.attempts.c_str());
}

void Report(benchmark::State& state, const FightResult& run) {
  state.SetIterationTime(run.wallSeconds);
  state.counters["frames"] = run.frames;
  state.counters["x_real_time_cpu"] = run.frames * kFrameTime / run.cpuSeconds;
  state.counters["x_real_time_clock"] = run.frames * kFrameTime / run.wallSeconds;
  state.counters["cpu_us_per_frame"] = run.cpuSeconds * 1e6 / run.frames;
}

void ReportShares(benchmark::State& state, const FightResult& run) {
  for (const auto& row : run.rows) {
    const char* counter = nullptr;
    if (row.name == "engine::PhysicsSystem") counter = "physics%";
    if (row.name == "PhysicsSystem > Bullet step") counter = "bullet%";
    if (row.name == "autoplay bot") counter = "bot%";
    if (row.name == "engine::UiSystem") counter = "ui%";
    if (row.name == "scene loads") counter = "loads%";
    if (counter) state.counters[counter] = Share(run, row);
  }
}

// split:0 is the run as the game runs it, nothing measuring inside the frames; split:1 turns
// the per-system timer on (a few percent dearer) and prints the split after the run.
void BM_HeadlessFight(benchmark::State& state) {
  const bool split = state.range(0) != 0;
  for (auto _ : state) {
    const FightResult run = RunFight(split);
    if (!run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    Report(state, run);
    if (!split) continue;
    ReportShares(state, run);
    PrintSplit(run);
  }
}
BENCHMARK(BM_HeadlessFight)
    ->ArgName("split")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

}  // namespace
