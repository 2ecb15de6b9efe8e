/*
 * Turns argv into an Options record, or into an exit status when the program should stop at once.
 * The options are declared on a CLI11 parser that writes straight into the record. After a
 * successful parse, the values taken as text (seed, setting value, window size) are checked one
 * after the other, and the subcommand flags are set last. Help and version end with status 0 and
 * bad input with 2; a usable command line leaves exitCode empty.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "BuildInfo.h"
#include "app/ArgumentChecks.h"
#include "player/InputModeTryout.h"

namespace app {
namespace {

// Accepts sides from 64 to 16384. Width and height are written only on success, so a refused text
// leaves the caller's values alone.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0;
  char rest = 0;
  // The last %c catches leftovers: "540x960" converts three items and passes, "540x960p" converts
  // four and "540x" only two, so both are refused.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3) return false;
  if ((x != 'x' && x != 'X') || w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

// One line on stderr and status 2.
ParseResult& Refuse(ParseResult& result, const std::string& why) {
  std::cerr << "brindlow: " << why << "\n";
  result.exitCode = 2;
  return result;
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
  ParseResult result;
  // The parser holds references to these fields and fills them during parse, so result must stay
  // in place until then.
  Options& o = result.options;
  CLI::App cli{"Brindlow: aim with one finger, throw the axe, clear every group.", "brindlow"};
  cli.set_version_flag("--version", std::string("brindlow ") + buildinfo::kVersion);
  cli.add_flag("--headless", o.headless, "No window and no sound: null back ends, 1/60 s a frame");
  cli.add_option("--frames", o.frames, "Run this many frames, then exit")
      ->check(CLI::Range(0, 100000000));
  cli.add_option("--data-dir", o.dataDir, "Folder of the saved settings and logs");
  cli.add_option("--assets", o.assetsDir, "Folder of the game's content");
  std::string seed;
  cli.add_option("--seed", seed, "Seed of the random generator, 0 to 2^64-1, to replay a run");
  cli.add_flag("--print-state", o.printState, "After the run, print the game state as JSON");
  std::string window;
  cli.add_option("--window", window, "Window size in pixels, WIDTHxHEIGHT (default 540x960)");
  cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
  cli.add_option("--screenshot", o.screenshot,
                 "Render offscreen and write the last frame to this PNG (with --frames)");
  cli.add_option("--level", o.level, "Play this level in this run")->check(CLI::Range(1, 1000000));
  cli.add_option("--level-file", o.levelFile,
                 "Play this level source (levels/NAME.json) or template in every attempt")
      ->check(CLI::ExistingFile);
  cli.add_flag("--play", o.play, "Press the play button once the menu is up");
  cli.add_option("--autoplay", o.autoplay, "Let the bot play this many level attempts")
      ->check(CLI::Range(1, 100000));
  cli.add_option("--bot", o.bot,
                 "Who plays the autoplay: expert (default; plays as well as it can) or novice "
                 "(human reactions, speed and aim, throws only on green)")
      ->check(CLI::IsMember({"expert", "novice"}));
  cli.add_flag("--verbose", o.verbose,
               "Also print the log on stderr (it always goes to brindlow.log in the data folder)");
  cli.add_option("--record", o.record,
                 "Write the seed and every input event of this run to FILE, to replay it");
  // excludes looks the other option up by name, so --record must be declared before this, just as
  // --autoplay must come before --monkey.
  cli.add_option("--replay", o.replay, "Play a recorded run back headless, to the same state")
      ->excludes("--record");
  cli.add_option("--monkey", o.monkey, "Feed this many frames of random input (with --seed)")
      ->check(CLI::Range(1, 100000000))
      ->excludes("--autoplay");
  cli.add_flag("--fps", o.fps, "Show the frame-rate read-outs (F3 flips them in the game)");

  std::string modes;
  for (const auto& mode : game::InputModeTryout::Modes())
    modes += "\n    " + std::string(mode.name) + ": " + std::string(mode.about);
  cli.add_option("--input-mode", o.inputMode,
                 "Try a touch or mouse input mode of the player, its output shown at the top "
                 "left (the mouse also acts as a finger):" +
                     modes)
      ->check(
          [](const std::string& name) {
            // CLI11 takes an empty string from a check as acceptance and any other text as the
            // error to show.
            return game::InputModeTryout::IsMode(name) ? std::string()
                                                       : "no input mode '" + name + "'";
          },
          "MODE");

  CLI::App* prefs = cli.add_subcommand("prefs", "List the saved settings as key=value lines");
  // Declared again on the subcommand and bound to the same field, so the folder can also be given
  // after the word prefs.
  prefs->add_option("--data-dir", o.dataDir, "Folder of the saved settings");
  CLI::App* set = prefs->add_subcommand("set", "Save one setting");
  set->add_option("KEY", o.prefsKey, "Setting name")->required();
  std::string value;
  set->add_option("VALUE", value, "Integer value within the setting's range")->required();
  set->add_option("--data-dir", o.dataDir, "Folder of the saved settings");

  CLI::App* checkLevel = cli.add_subcommand(
      "check-level",
      "Check level sources or templates: structure, the walk, the detector's reach, coins and "
      "targets, then one bot attempt; one line per problem, status 1 on any");
  checkLevel->add_option("FILE", o.checkLevelFiles, "Level source or template")
      ->required()
      ->check(CLI::ExistingFile);

  CLI::App* notifications =
      cli.add_subcommand("notifications", "Show the reminder the game has scheduled");
  notifications->add_option("--data-dir", o.dataDir, "Folder of the saved settings");

  // Help and version requests arrive as exceptions too. Their types derive from ParseError, so
  // their handlers must come before the general one, or --help would end as an error with status
  // 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    result.exitCode = 0;
    return result;
  } catch (const CLI::CallForVersion&) {
    std::cout << cli.version() << "\n";
    result.exitCode = 0;
    return result;
  } catch (const CLI::ParseError& error) {
    std::cerr << "brindlow: " << error.what() << " (see brindlow --help)\n";
    result.exitCode = 2;
    return result;
  }
  std::string why;
  // Without the flag o.seed stays empty, which is different from a seed of 0.
  if (cli.count("--seed")) {
    o.seed = ReadSeed(seed, why);
    if (!o.seed) return Refuse(result, why);
  }
  if (set->parsed()) {
    // The key is settled first, since ReadSavedValue judges the value by that key.
    if (!CheckSavedKey(o.prefsKey, why)) return Refuse(result, why);
    const std::optional<int> saved = ReadSavedValue(o.prefsKey, value, why);
    if (!saved) return Refuse(result, why);
    o.prefsValue = *saved;
  }
  if (cli.count("--window") && !ParseWindowSize(window, o.windowWidth, o.windowHeight)) {
    std::cerr << "brindlow: --window wants WIDTHxHEIGHT, for example 540x960, not '" << window
              << "'\n";
    result.exitCode = 2;
    return result;
  }
  // The picture is written on the last frame, so the count decides when it is taken: 60 frames at
  // 1/60 s make one second of game time. A count given with --frames is kept.
  if (!o.screenshot.empty() && !o.frames) o.frames = 60;
  // set sits under prefs, so saving a setting turns on both prefs and prefsSet.
  o.prefs = prefs->parsed();
  o.prefsSet = set->parsed();
  o.notifications = notifications->parsed();
  o.checkLevel = checkLevel->parsed();
  return result;
}

}  // namespace app
