#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// What the player asked for on the command line.
struct Options {
  bool headless = false;
  std::optional<int> frames;
  std::string dataDir;
  std::string assetsDir;
  std::optional<unsigned long long> seed;
  bool printState = false;
  int windowWidth = 540;
  int windowHeight = 960;
  bool fullscreen = false;
  std::string screenshot;
  std::optional<int> level;
  // A level source or template every attempt of this run plays, in place of the cycle's.
  std::string levelFile;
  bool play = false;
  std::optional<int> autoplay;
  std::string bot = "expert";  // who plays the autoplay: "expert" or "novice"
  bool verbose = false;
  std::string record;         // write the seed and every input event of the run here
  std::string replay;         // play a recorded run back, headless
  std::optional<int> monkey;  // frames of random input
  // A touch and mouse input mode of the player to try, with its output in an overlay.
  std::string inputMode;
  bool fps = false;

  // Runs after every frame of a run without a window; true ends the run (for callers in the
  // program itself, such as check-level).
  std::function<bool(engine::Engine&)> afterFrame;

  // `check-level FILE...`: the level files to check.
  bool checkLevel = false;
  std::vector<std::string> checkLevelFiles;

  // `notifications`: the pending reminder.
  bool notifications = false;
  // `prefs` and `prefs set KEY VALUE`.
  bool prefs = false;
  bool prefsSet = false;
  std::string prefsKey;
  int prefsValue = 0;
};

struct ParseResult {
  Options options;
  // Set when the program should stop at once with this status (help, version, bad input).
  std::optional<int> exitCode;
};

// Parses argv. Help and version go to stdout; a bad flag or value is one line on stderr and
// exit status 2.
ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace app
