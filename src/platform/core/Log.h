#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's log: plain lines without levels, kept in memory so tests can read what was
// logged, appended to the log file when one is set, and echoed to stderr (so stdout stays free
// for machine-readable output) while the echo is on. Errors are echoed whatever the echo.
class Log {
 public:
  static void Write(std::string_view line);
  // A line about something that went wrong for the player (a damaged or unwritable file).
  static void Error(std::string_view line);
  // A warning that can come back many times in a run (a file that cannot be written on a full
  // disk): only the first line of its kind is written (with `error`, also to stderr); later ones
  // are counted, and ReportRepeats says how many there were.
  static void Once(std::string_view kind, std::string_view line, bool error = false);
  // One line for each kind of warning that came more than once, with its count; then the counts
  // start again. Called at the end of a run.
  static void ReportRepeats();
  static const std::vector<std::string>& Lines();
  static bool Contains(std::string_view fragment);
  static void Clear();
  // The stderr echo of ordinary lines; lines are still recorded.
  static void SetEcho(bool echo);
  // From now on every line is also written to `path`, which starts empty; the previous run's
  // file is kept beside it as `<name>.previous`. An empty path closes the file. False, with the
  // reason in `error`, when the file cannot be opened (the log then goes on without one).
  static bool SetFile(const std::filesystem::path& path, std::string& error);
};

}  // namespace engine
