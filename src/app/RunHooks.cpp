/*
 * Steers a run's options and then wraps its frames to replay, record or generate input. Begin
 * comes first, since it decides which of the three are active; then each frame goes through
 * BeforeFrame, FrameTime and AfterFrame, and Finish saves the result. They share frame_, which
 * starts at 0 and moves on only in AfterFrame, so recorded and replayed frame numbers agree.
 */
#include "app/RunHooks.h"

#include <random>

#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/render/Screen.h"
#include "platform/store/SettingsStore.h"

namespace app {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

engine::ScriptedInputBackend* Script() {
  engine::InputSystem* input = engine::InputSystem::Current();
  return input ? input->backendAs<engine::ScriptedInputBackend>() : nullptr;
}

}  // namespace

bool RunHooks::Begin(Options& options, std::string& error) {
  if (!options.replay.empty()) {
    replay_ = RunRecord::Load(options.replay, error);
    if (!replay_) return false;
    options.seed = replay_->seed;
    options.level = replay_->level;
    options.play = replay_->play;
    options.frames = replay_->frames;
    options.headless = true;
    options.screenshot.clear();
    // Cleared so that nothing but the record feeds input; with monkey reset, no InputMonkey is
    // created below. The record option stays, so a replay can itself be recorded.
    options.autoplay.reset();
    options.monkey.reset();
  }
  // A recording needs its seed, so a run without one gets one.
  if (!options.record.empty() && !options.seed) options.seed = std::random_device{}();
  if (options.monkey) {
    monkey_ = std::make_unique<InputMonkey>(options.seed.value_or(1));
    if (!options.frames) options.frames = *options.monkey;
  }
  if (!options.record.empty()) {
    record_.emplace();
    recordFile_ = options.record;
    // The seed is present here: a missing one was filled in above.
    record_->seed = *options.seed;
    record_->level = options.level;
    record_->play = options.play;
  }
  return true;
}

// Call only while replaying() is true, because replay_ is dereferenced unchecked.
engine::SettingsStore RunHooks::ReplayStore() const {
  engine::SettingsStore store;
  for (const auto& [key, value] : replay_->settings) store.SetInt(key, value);
  return store;
}

void RunHooks::StartRecording(engine::SettingsStore& store) {
  if (record_) record_->settings = store.All();
}

void RunHooks::BeforeFrame() {
  if (monkey_) monkey_->BeforeFrame();
  if (!replay_) return;
  // Sizes go in before events, so this frame's input meets the recorded screen.
  while (nextScreen_ < replay_->screens.size() && replay_->screens[nextScreen_].frame <= frame_) {
    const RunRecord::ScreenSize& size = replay_->screens[nextScreen_++];
    engine::Screen::SetSize(size.width, size.height);
  }
  engine::ScriptedInputBackend* script = Script();
  for (; nextEvent_ < replay_->events.size() && replay_->events[nextEvent_].frame <= frame_;
       ++nextEvent_)
    if (script) script->Push(replay_->events[nextEvent_].event);
}

// Call before AfterFrame advances frame_. Past the recorded times, or without any, the caller's
// own length stands.
float RunHooks::FrameTime(float normal) const {
  if (replay_ && !replay_->frameTimes.empty() &&
      static_cast<size_t>(frame_) < replay_->frameTimes.size())
    return replay_->frameTimes[static_cast<size_t>(frame_)];
  return normal;
}

void RunHooks::AfterFrame(float frameTime) {
  if (record_) {
    if (engine::InputSystem* input = engine::InputSystem::Current())
      for (const engine::InputEvent& event : input->frameEvents())
        record_->events.push_back({frame_, event});
    record_->frameTimes.push_back(frameTime);
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    // The first frame finds the list empty and so stores its size; later entries mark changes
    // only.
    if (record_->screens.empty() || record_->screens.back().width != width ||
        record_->screens.back().height != height)
      record_->screens.push_back({frame_, width, height});
    record_->frames = frame_ + 1;
  }
  ++frame_;
}

bool RunHooks::Finish(std::string& error) {
  if (!record_) return true;
  bool fixed = true;
  for (float time : record_->frameTimes) fixed = fixed && time == kHeadlessFrame;
  // The comparison is exact: one differing frame keeps the whole list, since Read wants a time for
  // every frame or no list.
  if (fixed) record_->frameTimes.clear();
  return record_->Save(recordFile_, error);
}

}  // namespace app
