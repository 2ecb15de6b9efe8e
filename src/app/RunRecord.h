#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/InputEvent.h"

namespace app {

// Everything a run depends on besides the game's content: the seed, the options that steer it,
// the saved settings it started from, and every input event with the frame it arrived in (plus
// each frame's length, for a window run). Played back headless, it reaches the same state.
struct RunRecord {
  struct Event {
    int frame = 0;
    engine::InputEvent event;
  };

  uint64_t seed = 0;
  std::optional<int> level;
  bool play = false;
  std::vector<std::pair<std::string, int>> settings;
  int frames = 0;
  std::vector<float> frameTimes;  // empty: every frame lasted the headless 1/60 s
  struct ScreenSize {
    int frame, width, height;
  };
  std::vector<ScreenSize> screens;  // the screen size from each frame where it changed
  std::vector<Event> events;

  // Writes the record to FILE.part and renames it, so a failed write leaves no half a file.
  bool Save(const std::string& file, std::string& error) const;
  // Reads a record; on failure `error` names the file and what is wrong where.
  static std::optional<RunRecord> Load(const std::string& file, std::string& error);
};

}  // namespace app
