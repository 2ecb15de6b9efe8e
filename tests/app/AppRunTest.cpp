/*
 * Starts the built executable as a child process and judges it from outside, by its exit status,
 * its two output streams and the files it leaves behind. Command lines pass through one shell
 * helper that captures all of this, and a fixture gives each test a data folder and a scratch
 * folder. Runs within one test usually share the data folder, so a later run sees the settings,
 * log and reminder that an earlier one stored, and the order of the runs matters. A parameterised
 * suite repeats one check over copies of the content with a single file damaged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include <stb_image.h>

#include "support/TempDir.h"

namespace {

struct RunResult {
  // Stays -1 when the pipe can't be opened or the shell doesn't exit normally, so it never matches
  // the 0, 1 or 2 that the tests expect.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a shell command line, keeping its output, its errors and its status.
RunResult Shell(const std::string& line, const std::filesystem::path& scratch) {
  // The pipe carries standard output only, so errors take this detour through a file. Each call
  // overwrites it: calls that share a scratch folder must run one after another.
  const std::filesystem::path errFile = scratch / "stderr.txt";
  // The parentheses make the redirection cover the whole line. For "cd / && env ..." a bare 2>
  // would catch the errors of the last command only.
  std::string command = "(" + line + ") 2>" + errFile.string();
  RunResult run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  // The pipe is read to its end before waiting for the child, which would otherwise block once the
  // pipe was full. Appending exactly n bytes also keeps any zero bytes.
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  // Waiting comes before the error file is opened, so that file is complete when read. The raw
  // value is a wait status, not the exit code, and has to be unpacked.
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream err(errFile);
  run.err.assign(std::istreambuf_iterator<char>(err), {});
  return run;
}

// Runs the brindlow executable with arguments (already shell-quoted by the caller).
RunResult Brindlow(const std::string& args, const std::filesystem::path& scratch) {
  return Shell(std::string(BRINDLOW_EXE) + " " + args, scratch);
}

class AppRunTest : public ::testing::Test {
 protected:
  // Flag and path form one fragment; the caller supplies the space before it.
  std::string DataDir() const { return "--data-dir " + data.path().string(); }
  // Holds what the game itself stores. Captured errors and files made by the tests go to the
  // scratch folder, so a listing of this one isn't mixed with them.
  testing_support::TempDir data;
  testing_support::TempDir scratch;
};

TEST_F(AppRunTest, BadFlagsAndValuesAreOneLineAndStatusTwo) {
  // Several values sit just past a limit: 18446744073709551616 is 2^64, one more than an unsigned
  // 64-bit number holds, 99999999999 is beyond a 32-bit int, and 2 and 0 fall outside the ranges 0
  // to 1 and 1 upwards of their keys. The quoted '' reaches the program as an empty argument
  // instead of vanishing. The key with a line break joins two valid names, must match neither, and
  // would split the error line if echoed as it is.
  const char* cases[] = {"--bogus",
                         "--frames abc",
                         "--frames -3",
                         "--window 12by7",
                         "--window ''",
                         "--seed -1",
                         "--seed 18446744073709551616",
                         "--seed 12abc",
                         "prefs set OnlyKey",
                         "prefs set key notanumber",
                         "prefs set totalCoins ''",
                         "prefs set totalCoins 99999999999",
                         "prefs set musicOnOrOff 2",
                         "prefs set HighestUnlockedLevel 0",
                         "prefs set 'totalCoins\nHighestUnlockedLevel' 9",
                         "prefs set noSuchSetting 1",
                         "--level 0",
                         "--input-mode sideways"};
  for (const char* args : cases) {
    RunResult run = Brindlow(args, scratch.path());
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_TRUE(run.out.empty()) << args;
    // Must stop here on empty output: find would return npos, size() - 1 would wrap round to the
    // same value, and the one-line check below would pass.
    ASSERT_FALSE(run.err.empty()) << args;
    // The first line break being the last character means exactly one line, properly ended.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << args << ": " << run.err;
  }
}

TEST_F(AppRunTest, VersionAndHelp) {
  RunResult version = Brindlow("--version", scratch.path());
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can match only at the start, so this is a prefix test. The same form is
  // used throughout these tests.
  EXPECT_EQ(version.out.rfind("brindlow ", 0), 0u) << version.out;
  RunResult help = Brindlow("--help", scratch.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

TEST_F(AppRunTest, HeadlessRunShowsFirstLaunchThenTheSeededLevel) {
  RunResult first = Brindlow("--headless --frames 120 --print-state " + DataDir(), scratch.path());
  ASSERT_EQ(first.status, 0) << first.err;
  auto state = nlohmann::json::parse(first.out);
  // With nothing saved yet, coins and music show their app-start defaults.
  EXPECT_EQ(state["totalCoins"], 5000000);
  EXPECT_EQ(state["currentLevel"], 1);
  EXPECT_EQ(state["musicOnOrOff"], 1);
  EXPECT_EQ(state["activeScene"], "Game");

  // Writes into the same data folder, so the next start picks it up: the highest unlocked level
  // becomes the current one.
  ASSERT_EQ(Brindlow("prefs set HighestUnlockedLevel 7 " + DataDir(), scratch.path()).status, 0);
  RunResult listing = Brindlow("prefs " + DataDir(), scratch.path());
  // The line break in the pattern keeps a value such as 70 from matching.
  EXPECT_NE(listing.out.find("HighestUnlockedLevel=7\n"), std::string::npos) << listing.out;
  RunResult seeded = Brindlow("--headless --frames 120 --print-state " + DataDir(), scratch.path());
  ASSERT_EQ(seeded.status, 0) << seeded.err;
  EXPECT_EQ(nlohmann::json::parse(seeded.out)["currentLevel"], 7);
}

TEST_F(AppRunTest, TheLogGoesToItsFileAndToStderrOnlyWhenVerbose) {
  RunResult quiet = Brindlow("--headless --frames 600 " + DataDir(), scratch.path());
  ASSERT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "") << "a normal run prints only errors";
  // Opens the file anew at each call. The checks that use it must come before the verbose run,
  // because that start begins a new log and moves this one to brindlow.log.previous.
  auto logged = [this] {
    std::ifstream file(data.path() / "brindlow.log");
    return std::string((std::istreambuf_iterator<char>(file)), {});
  };
  EXPECT_NE(logged().find("TOTAL START HEALT : "), std::string::npos) << logged();
  EXPECT_NE(logged().find("DesktopRewardedVideo: initialised"), std::string::npos);

  RunResult verbose = Brindlow("--headless --frames 60 --verbose " + DataDir(), scratch.path());
  ASSERT_EQ(verbose.status, 0);
  EXPECT_NE(verbose.err.find("TOTAL START HEALT : "), std::string::npos) << verbose.err;
  EXPECT_TRUE(std::filesystem::exists(data.path() / "brindlow.log.previous"))
      << "the earlier run's log is kept";
}

// The game finds its content from where its executable is, whatever the working folder: an
// installed layout (bin/ beside share/brindlow/assets) runs; with no content anywhere the run
// stops at once and says where it looked and how to name the folder.
TEST_F(AppRunTest, ContentIsFoundBesideTheExecutableOrNamedWhenMissing) {
  const std::filesystem::path bin = scratch.path() / "prefix" / "bin";
  std::filesystem::create_directories(bin);
  std::error_code linked;
  // A hard link gives the executable a second real path, with no link to follow back to the build
  // folder. It can't cross file systems, so the error code form is used and a copy takes over when
  // linking fails.
  std::filesystem::create_hard_link(BRINDLOW_EXE, bin / "brindlow", linked);
  if (linked) std::filesystem::copy_file(BRINDLOW_EXE, bin / "brindlow");
  const std::string exe = (bin / "brindlow").string();
  // An empty variable names no folder.
  const std::string run =
      "cd / && env BRINDLOW_ASSETS= " + exe + " --headless --frames 5 " + DataDir();

  // The same command runs twice. Only the share folder created in between differs, so the change
  // from status 1 to 0 comes from that folder alone.
  RunResult missing = Shell(run, scratch.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("content was not found"), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("--assets"), std::string::npos) << missing.err;

  const std::filesystem::path share = scratch.path() / "prefix" / "share" / "brindlow";
  std::filesystem::create_directories(share);
  std::filesystem::create_directory_symlink(testing_support::AssetsDir(), share / "assets");
  RunResult installed = Shell(run, scratch.path());
  EXPECT_EQ(installed.status, 0) << installed.err;
}

TEST_F(AppRunTest, DamagedStoreIsMovedAsideAndTheRunStillSucceeds) {
  {
    // The enclosing block closes the stream, so the bytes are on disk before the game starts.
    std::ofstream damaged(data.path() / "settings.db");
    damaged << "this is not a settings store";
  }
  RunResult run = Brindlow("--headless --frames 30 --print-state " + DataDir(), scratch.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("is not a valid settings store"), std::string::npos)
      << "an error is printed without --verbose";
  EXPECT_EQ(nlohmann::json::parse(run.out)["totalCoins"], 5000000);
  bool movedAside = false;
  // The name is matched by its prefix only; whatever follows the last dash is left open. The bytes
  // must be unchanged, so the user's old file isn't lost.
  for (const auto& entry : std::filesystem::directory_iterator(data.path()))
    if (entry.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) {
      movedAside = true;
      std::ifstream kept(entry.path());
      std::string bytes((std::istreambuf_iterator<char>(kept)), {});
      EXPECT_EQ(bytes, "this is not a settings store");
    }
  EXPECT_TRUE(movedAside);
}

TEST_F(AppRunTest, ScreenshotShowsTheStartUpScreenWithItsTitle) {
  const std::filesystem::path png = scratch.path() / "start.png";
  RunResult run =
      Brindlow("--screenshot " + png.string() + " --frames 1 " + DataDir(), scratch.path());
  ASSERT_EQ(run.status, 0) << run.err;
  int width = 0, height = 0, channels = 0;
  // The final 3 asks for RGB whatever the file holds, which is why the pixel arithmetic uses 3
  // bytes and not the reported channel count.
  unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 540);
  EXPECT_EQ(height, 960);
  // The title sits above the middle of the screen in white on the blue background.
  int white = 0, blue = 0;
  // Rows count from the top, so 300 to 419 lie above the middle row 480. The area holds 340 x 120
  // = 40800 pixels.
  for (int y = 300; y < 420; ++y)
    for (int x = 100; x < 440; ++x) {
      // For x 100, y 300 and width 540 the offset is 3 * (162000 + 100) = 486300.
      const unsigned char* p = pixels + 3 * (y * width + x);
      // No pixel counts twice, since white needs red above 235 and blue needs it below 80. Blended
      // edge pixels may count as neither.
      if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++white;
      if (p[2] > 150 && p[0] < 80) ++blue;
    }
  stbi_image_free(pixels);
  EXPECT_GT(white, 500) << "title text pixels";
  EXPECT_GT(blue, 5000) << "background pixels";
}

TEST_F(AppRunTest, ARecordedBotAttemptReplaysToTheSameState) {
  const std::string record = (scratch.path() / "attempt.json").string();
  // Cut in the middle of the attempt, so enemies, axe and character are all on the move.
  RunResult recorded =
      Brindlow("--headless --autoplay 1 --frames 1300 --seed 3 --print-state --record " + record +
                   " " + DataDir(),
               scratch.path());
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  // Cuts off anything printed before the state by starting at the last opening of an object. This
  // works only while the state holds no nested object, whose opening would be found instead.
  const auto live = nlohmann::json::parse(recorded.out.substr(recorded.out.rfind("{\"")));
  // Without the hash, the comparison below would cover the printed fields alone.
  ASSERT_TRUE(live.contains("stateHash"));

  // Neither seed, frame count nor data folder is given here; the record has to supply what the run
  // needs.
  RunResult replayed = Brindlow("--replay " + record + " --print-state", scratch.path());
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(nlohmann::json::parse(replayed.out), live);

  // A damaged record is refused with one line naming it.
  std::filesystem::resize_file(record, std::filesystem::file_size(record) / 2);
  RunResult damaged = Brindlow("--replay " + record, scratch.path());
  EXPECT_EQ(damaged.status, 2);
  EXPECT_EQ(damaged.err.rfind("brindlow: " + record + " at line 1", 0), 0u) << damaged.err;
  EXPECT_EQ(damaged.err.find('\n'), damaged.err.size() - 1) << damaged.err;
}

TEST_F(AppRunTest, AReplayOfAnythingButARecordFileIsOneLineAndStatusTwo) {
  // Each path fails in its own way: /dev/zero never ends, a folder has no bytes to read, a FIFO
  // without a writer blocks on opening, and the last file doesn't exist.
  const std::filesystem::path folder = scratch.path() / "folder";
  const std::filesystem::path fifo = scratch.path() / "fifo";
  std::filesystem::create_directory(folder);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& file : {std::string("/dev/zero"), folder.string(), fifo.string(),
                                  (scratch.path() / "missing.json").string()}) {
    // A file that blocked or fed bytes without end would hang: it ends at 5 s with status 124.
    RunResult run =
        Shell("timeout 5 " + std::string(BRINDLOW_EXE) + " --replay " + file, scratch.path());
    EXPECT_EQ(run.status, 2) << file << ": " << run.err;
    EXPECT_EQ(run.err.rfind("brindlow: " + file + ": ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

TEST_F(AppRunTest, TheMonkeyWithOneSeedPlaysTheSameRunTwice) {
  std::string hashes[2];
  for (std::string& hash : hashes) {
    // A new folder for each round, as settings saved by the first run could change the second.
    testing_support::TempDir own;
    RunResult run =
        Brindlow("--headless --monkey 600 --seed 5 --print-state --data-dir " + own.path().string(),
                 scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    hash = nlohmann::json::parse(run.out)["stateHash"].dump();
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

// A copy of the shipped content with one file damaged.
struct DamagedContent {
  const char* name;
  const char* file;  // relative to the assets folder
  // Gets the file's original bytes. The JSON cases ignore them and return a whole replacement,
  // while the font cases cut or alter them.
  std::function<std::string(const std::string& original)> damage;
  int status;  // 1: the game refuses to start; 0: it falls back and runs
};

// Builds valid JSON whose only fault is its depth. The outer object comes on top of the count:
// Nested(2) gives three objects, one inside another.
std::string Nested(int levels) {
  std::string text = "{\"children\": [";
  for (int i = 0; i < levels; ++i) text += "{\"children\": [";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

// 1e999 is too big for a double, while 1e300 fits a double but not a float, so it gets through
// parsing and has to be caught on narrowing. Damaged materials, build lists, scenes and prefabs
// stop the start; damaged animations and fonts don't.
const DamagedContent kDamagedContent[] = {
    {"material number beyond a double", "materials/Axe.json",
     [](const std::string&) { return R"({"name": "Axe", "color": [1e999, 0, 0]})"; }, 1},
    {"material number beyond a float", "materials/Axe.json",
     [](const std::string&) { return R"({"name": "Axe", "rim": 1e300})"; }, 1},
    {"build list number beyond a double", "scenes/build.json",
     [](const std::string&) { return R"([{"index": 1e999, "file": "scenes/Startup.json"}])"; }, 1},
    {"build list of the wrong type", "scenes/build.json",
     [](const std::string&) { return R"({"index": 0})"; }, 1},
    {"scene with a wrong type", "scenes/Startup.json",
     [](const std::string&) { return R"({"children": [{"name": 5}]})"; }, 1},
    {"scene nested twenty thousand deep", "scenes/Startup.json",
     [](const std::string&) { return Nested(20000); }, 1},
    {"scene children nested past the limit", "scenes/Startup.json",
     [](const std::string&) { return Nested(70); }, 1},
    {"prefab that contains itself", "prefabs/effects/Bullet.json",
     [](const std::string&) { return R"({"prefab": "prefabs/effects/Bullet.json"})"; }, 1},
    {"clip number beyond a double", "animations/player_walk.clip.json",
     [](const std::string&) { return R"({"length": 1e999, "bones": {}})"; }, 0},
    {"controller of the wrong type", "animations/player.controller.json",
     [](const std::string&) { return R"({"parameters": 3})"; }, 0},
    {"font cut short", "fonts/Quicksand-Bold.ttf",
     [](const std::string& font) { return font.substr(0, 5000); }, 0},
    {"font with its glyphs overwritten", "fonts/Quicksand-Bold.ttf",
     [](const std::string& font) {
       std::string damaged = font;
       // Only the middle third is overwritten, so the start of the font stays readable and the
       // damage shows up later. The pattern depends on the index alone, which makes every run the
       // same.
       for (size_t i = damaged.size() / 3; i < damaged.size() * 2 / 3; ++i)
         damaged[i] = static_cast<char>(i * 7919);
       return damaged;
     },
     0},
};

class DamagedContentRun : public AppRunTest,
                          public ::testing::WithParamInterface<DamagedContent> {};

TEST_P(DamagedContentRun, NamesTheFileOnOneLineAndRefusesOrFallsBack) {
  const DamagedContent& c = GetParam();
  const std::filesystem::path assets = scratch.path() / "assets";
  // The damage goes into a copy, never into the shipped content. Without the recursive option the
  // subfolders would be left out.
  std::filesystem::copy(testing_support::AssetsDir(), assets,
                        std::filesystem::copy_options::recursive);
  const std::filesystem::path file = assets / c.file;
  std::string original;
  {
    std::ifstream in(file, std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The old bytes were read beforehand because opening with trunc empties the file. The temporary
  // stream closes at the end of this statement, before the game reads the result.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << c.damage(original);

  RunResult run = Brindlow("--headless --frames 90 --assets " + assets.string() + " " + DataDir(),
                           scratch.path());
  EXPECT_EQ(run.status, c.status) << run.err;
  // The bare file name matches whether the message gives a full or a relative path.
  const std::string name = std::filesystem::path(c.file).filename().string();
  // Counts lines, not mentions, so a line that names the file twice counts once. The fallback
  // cases may print other lines too.
  int naming = 0;
  std::istringstream lines(run.err);
  for (std::string line; std::getline(lines, line);)
    if (line.find(name) != std::string::npos) ++naming;
  EXPECT_EQ(naming, 1) << run.err;
  // A refusal to start is one line of the game's own on stderr, naming the file.
  if (c.status == 1) {
    EXPECT_EQ(run.err.rfind("brindlow: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(App, DamagedContentRun, ::testing::ValuesIn(kDamagedContent),
                         [](const auto& info) {
                           // googletest accepts only letters, digits and underscores here: "font
                           // cut short" becomes "font_cut_short". Names must still differ after
                           // the replacement.
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace

namespace {

TEST_F(AppRunTest, EachStartLeavesOneReminderThatTheNotificationsCommandShows) {
  RunResult none = Brindlow("notifications " + DataDir(), scratch.path());
  ASSERT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.out, "no reminder pending\n");
  // Two starts but one line in the listing: the second start must replace the pending reminder,
  // not add another.
  for (int start = 0; start < 2; ++start)
    ASSERT_EQ(Brindlow("--headless --frames 90 " + DataDir(), scratch.path()).status, 0);
  RunResult shown = Brindlow("notifications " + DataDir(), scratch.path());
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(std::count(shown.out.begin(), shown.out.end(), '\n'), 1) << shown.out;
  EXPECT_NE(shown.out.find("  Brindlow: "), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find(" !!!\n"), std::string::npos) << shown.out;
}

}  // namespace
