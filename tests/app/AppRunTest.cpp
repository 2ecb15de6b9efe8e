#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include <stb_image.h>

#include "support/TempDir.h"

namespace {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a shell command line, keeping its output, its errors and its status.
RunResult Shell(const std::string& line, const std::filesystem::path& scratch) {
  const std::filesystem::path errFile = scratch / "stderr.txt";
  std::string command = "(" + line + ") 2>" + errFile.string();
  RunResult run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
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
  std::string DataDir() const { return "--data-dir " + data.path().string(); }
  testing_support::TempDir data;
  testing_support::TempDir scratch;
};

TEST_F(AppRunTest, BadFlagsAndValuesAreOneLineAndStatusTwo) {
  const char* cases[] = {"--bogus",        "--frames abc",         "--frames -3",
                         "--window 12by7", "prefs set OnlyKey",    "prefs set key notanumber",
                         "--level 0",      "--input-mode sideways"};
  for (const char* args : cases) {
    RunResult run = Brindlow(args, scratch.path());
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_TRUE(run.out.empty()) << args;
    ASSERT_FALSE(run.err.empty()) << args;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << args << ": " << run.err;
  }
}

TEST_F(AppRunTest, VersionAndHelp) {
  RunResult version = Brindlow("--version", scratch.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("brindlow ", 0), 0u) << version.out;
  RunResult help = Brindlow("--help", scratch.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

TEST_F(AppRunTest, HeadlessRunShowsFirstLaunchThenTheSeededLevel) {
  RunResult first = Brindlow("--headless --frames 120 --print-state " + DataDir(), scratch.path());
  ASSERT_EQ(first.status, 0) << first.err;
  auto state = nlohmann::json::parse(first.out);
  EXPECT_EQ(state["totalCoins"], 5000000);
  EXPECT_EQ(state["currentLevel"], 1);
  EXPECT_EQ(state["musicOnOrOff"], 1);
  EXPECT_EQ(state["activeScene"], "Game");

  ASSERT_EQ(Brindlow("prefs set HighestUnlockedLevel 7 " + DataDir(), scratch.path()).status, 0);
  RunResult listing = Brindlow("prefs " + DataDir(), scratch.path());
  EXPECT_NE(listing.out.find("HighestUnlockedLevel=7\n"), std::string::npos) << listing.out;
  RunResult seeded = Brindlow("--headless --frames 120 --print-state " + DataDir(), scratch.path());
  ASSERT_EQ(seeded.status, 0) << seeded.err;
  EXPECT_EQ(nlohmann::json::parse(seeded.out)["currentLevel"], 7);
}

// The game finds its content from where its executable is, whatever the working folder: an
// installed layout (bin/ beside share/brindlow/assets) runs; with no content anywhere the run
// stops at once and says where it looked and how to name the folder.
TEST_F(AppRunTest, ContentIsFoundBesideTheExecutableOrNamedWhenMissing) {
  const std::filesystem::path bin = scratch.path() / "prefix" / "bin";
  std::filesystem::create_directories(bin);
  std::error_code linked;
  std::filesystem::create_hard_link(BRINDLOW_EXE, bin / "brindlow", linked);
  if (linked) std::filesystem::copy_file(BRINDLOW_EXE, bin / "brindlow");
  const std::string exe = (bin / "brindlow").string();
  // An empty variable names no folder.
  const std::string run =
      "cd / && env BRINDLOW_ASSETS= " + exe + " --headless --frames 5 " + DataDir();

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
    std::ofstream damaged(data.path() / "settings.db");
    damaged << "this is not a settings store";
  }
  RunResult run = Brindlow("--headless --frames 30 --print-state " + DataDir(), scratch.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["totalCoins"], 5000000);
  bool movedAside = false;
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
  unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 540);
  EXPECT_EQ(height, 960);
  // The title sits above the middle of the screen in white on the blue background.
  int white = 0, blue = 0;
  for (int y = 300; y < 420; ++y)
    for (int x = 100; x < 440; ++x) {
      const unsigned char* p = pixels + 3 * (y * width + x);
      if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++white;
      if (p[2] > 150 && p[0] < 80) ++blue;
    }
  stbi_image_free(pixels);
  EXPECT_GT(white, 500) << "title text pixels";
  EXPECT_GT(blue, 5000) << "background pixels";
}

}  // namespace

namespace {

TEST_F(AppRunTest, EachStartLeavesOneReminderThatTheNotificationsCommandShows) {
  RunResult none = Brindlow("notifications " + DataDir(), scratch.path());
  ASSERT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.out, "no reminder pending\n");
  for (int start = 0; start < 2; ++start)
    ASSERT_EQ(Brindlow("--headless --frames 90 " + DataDir(), scratch.path()).status, 0);
  RunResult shown = Brindlow("notifications " + DataDir(), scratch.path());
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(std::count(shown.out.begin(), shown.out.end(), '\n'), 1) << shown.out;
  EXPECT_NE(shown.out.find("  Brindlow: "), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find(" !!!\n"), std::string::npos) << shown.out;
}

}  // namespace
