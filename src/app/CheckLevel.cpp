#include "app/CheckLevel.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameApp.h"
#include "app/LevelChecks.h"
#include "app/LevelFile.h"
#include "level/GameplayManager.h"
#include "platform/content/JsonText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "player/PlayerController.h"

namespace app {
namespace {

// Game time allowed for the game scene to build the level before the check gives up.
constexpr int kBuildFrames = 600;
// Where the character starts when the level builds none.
constexpr engine::Vector3 kStart{0.0f, 0.0f, -15.0f};

// The place (from 1) of a source in the cycle list beside it (levels/cycle.json), so the bot
// plays it as the game does there; 1 for a file in no cycle.
int PlaceInCycle(const std::filesystem::path& file) {
  const std::optional<std::string> text =
      engine::ReadContentText(file.parent_path() / "cycle.json");
  std::string error;
  const std::optional<nlohmann::json> list =
      text ? engine::ParseJsonText(*text, error) : std::nullopt;
  if (!list || !list->is_object() || !list->contains("cycle") || !(*list)["cycle"].is_array())
    return 1;
  const auto& cycle = (*list)["cycle"];
  for (size_t i = 0; i < cycle.size(); ++i)
    if (cycle[i] == file.stem().string()) return static_cast<int>(i) + 1;
  return 1;
}

// A folder of its own for each run's saved settings and log, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brindlow-check-XXXXXX");
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class LevelCheck {
 public:
  LevelCheck(const Options& options, std::string file)
      : options_(options), file_(std::move(file)) {}

  // The number of problems found.
  int Run() {
    if (!Inspect()) return problems_;
    if (problems_ == 0) PlayOnce("expert");
    // The novice loses some levels by design: its result is a figure for tuning, not a problem.
    if (problems_ == 0) PlayOnce("novice");
    return problems_;
  }

 private:
  void Report(const std::string& object, const std::string& what) {
    std::cerr << file_ << ": " << (object.empty() ? "" : object + ": ") << what << "\n";
    ++problems_;
  }

  // Builds the level in a headless run and checks it before play; false when it never built.
  bool Inspect() {
    ScratchFolder data;
    Options run;
    run.headless = true;
    run.assetsDir = options_.assetsDir;
    run.dataDir = data.path();
    run.seed = 1;
    run.frames = kBuildFrames;
    run.levelFile = file_;
    bool built = false;
    run.afterFrame = [&](engine::Engine& engine) {
      const game::GameplayManager* manager = game::GameplayManager::_instance();
      if (!manager || !manager->currentlevelGraphicsObj) return false;
      const game::PlayerController* player = game::PlayerController::_instance();
      const engine::Vector3 start = player ? player->transform()->position() : kStart;
      for (const LevelProblem& problem :
           InspectLevel(engine, *manager->currentlevelGraphicsObj, start))
        Report(problem.object, problem.what);
      built = true;
      return true;
    };
    const int status = RunGame(run);
    if (built) return true;
    // A file that does not load has had its line from the run.
    if (status == 0)
      Report({}, "the game scene never built the level");
    else
      ++problems_;
    return false;
  }

  // One attempt of a bot at seed 1, in a process of its own as a player would run it. The
  // expert must win; the novice's result is only told, on stdout.
  void PlayOnce(const std::string& bot) {
    ScratchFolder data;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::vector<std::string> argv = {self.string(),  "--headless",
                                     "--autoplay",   "1",
                                     "--seed",       "1",
                                     "--bot",        bot,
                                     "--level",      std::to_string(PlaceInCycle(file_)),
                                     "--level-file", file_,
                                     "--data-dir",   data.path()};
    if (!options_.assetsDir.empty()) argv.insert(argv.end(), {"--assets", options_.assetsDir});
    const bool mustWin = bot == "expert";
    ProgramOutput output;
    const int status = RunProgram(argv, output);
    std::istringstream lines(output.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] != '{') continue;
      const auto attempt = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
      if (attempt.is_discarded() || !attempt.contains("result")) continue;
      if (!mustWin)
        std::cout << file_ << ": the " << bot << " bot's attempt at seed 1: " << line << "\n";
      else if (attempt["result"] != "won")
        Report({}, "the " + bot + " bot lost its attempt at seed 1 (" + line + ")");
      return;
    }
    std::string why = output.err.substr(0, output.err.find('\n'));
    const std::string ended = "the " + bot + " bot's attempt ended without a result (status " +
                              std::to_string(status) + (why.empty() ? "" : ": " + why) + ")";
    if (mustWin)
      Report({}, ended);
    else
      std::cout << file_ << ": " << ended << "\n";
  }

  const Options& options_;
  std::string file_;
  int problems_ = 0;
};

}  // namespace

int RunCheckLevel(const Options& options) {
  int problems = 0;
  for (const std::string& file : options.checkLevelFiles)
    problems += LevelCheck(options, file).Run();
  if (problems == 0)
    std::cout << "check-level: " << options.checkLevelFiles.size() << " level"
              << (options.checkLevelFiles.size() == 1 ? "" : "s") << ", no problem\n";
  return problems == 0 ? 0 : 1;
}

}  // namespace app
