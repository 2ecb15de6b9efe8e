#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/InputMonkey.h"
#include "app/RunRecord.h"

namespace engine {
class Engine;
class SettingsStore;
}  // namespace engine

namespace app {

// What --record, --replay and --monkey add to a run's frames: the recording of its input, the
// playback of a recording, and the random input of a soak run.
class RunHooks {
 public:
  // Takes the options of a run; a replay replaces the seed, the level and the frame count with
  // the recorded ones and runs headless. False with the reason when the record cannot be read.
  bool Begin(Options& options, std::string& error);
  bool replaying() const { return replay_.has_value(); }
  // The saved settings a replay starts from, in memory: the player's own are never touched.
  engine::SettingsStore ReplayStore() const;
  // Remembers the saved settings a recorded run starts from.
  void StartRecording(engine::SettingsStore& store);

  // Around each frame: input to feed, the frame's length, and what to record.
  void BeforeFrame();
  float FrameTime(float normal) const;
  void AfterFrame(float frameTime);
  // Writes the recording, if any; false with the reason when it cannot be written.
  bool Finish(std::string& error);

 private:
  std::optional<RunRecord> replay_;
  size_t nextEvent_ = 0;
  size_t nextScreen_ = 0;
  std::optional<RunRecord> record_;
  std::string recordFile_;
  std::unique_ptr<InputMonkey> monkey_;
  int frame_ = 0;
};

}  // namespace app
