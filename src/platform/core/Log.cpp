/*
 * Sends each log line to memory, to stderr while echoing, and to a file when one is set. Write,
 * Error, Once and ReportRepeats all go through Record, which shares one process-wide state. Once
 * counts warnings by kind until ReportRepeats sums them up or Clear drops them.
 */
#include "platform/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <system_error>

namespace engine {
namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct LogState {
  std::vector<std::string> lines;
  bool echo = true;
  std::unique_ptr<std::FILE, CloseFile> file;
  std::map<std::string, int, std::less<>> repeats;  // warnings by kind: how often each came
};

LogState& State() {
  // Built on first use, so logging works even during static initialization.
  static LogState state;
  return state;
}

constexpr size_t kMaxKeptLines = 10000;

void Record(std::string_view line, bool echo) {
  LogState& state = State();
  // At the cap the oldest line goes, so Contains can miss early lines that the file still holds.
  if (state.lines.size() >= kMaxKeptLines) state.lines.erase(state.lines.begin());
  state.lines.emplace_back(line);
  // A string_view need not end in a null, so the length goes to printf as an int precision.
  const int size = static_cast<int>(line.size());
  if (state.file) {
    std::fprintf(state.file.get(), "%.*s\n", size, line.data());
    std::fflush(state.file.get());
  }
  if (echo) std::fprintf(stderr, "%.*s\n", size, line.data());
}

}  // namespace

void Log::Write(std::string_view line) {
  Record(line, State().echo);
}

void Log::Error(std::string_view line) {
  Record(line, true);
}

void Log::Once(std::string_view kind, std::string_view line, bool error) {
  // try_emplace leaves an existing count alone: three calls of one kind write one line and leave a
  // count of 3.
  auto [it, first] = State().repeats.try_emplace(std::string(kind), 0);
  ++it->second;
  if (first) Record(line, error || State().echo);
}

void Log::ReportRepeats() {
  LogState& state = State();
  for (const auto& [kind, count] : state.repeats)
    if (count > 1) Record(kind + ": " + std::to_string(count) + " times in this run", state.echo);
  state.repeats.clear();
}

const std::vector<std::string>& Log::Lines() {
  // The list is live: the next recorded line may invalidate iterators into it.
  return State().lines;
}

bool Log::Contains(std::string_view fragment) {
  for (const auto& line : State().lines)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::Clear() {
  State().lines.clear();
  State().repeats.clear();
}

void Log::SetEcho(bool echo) {
  State().echo = echo;
}

bool Log::SetFile(const std::filesystem::path& path, std::string& error) {
  LogState& state = State();
  // Closed first, so a failure below leaves no file set.
  state.file.reset();
  if (path.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (std::filesystem::exists(path, ec)) {
    std::filesystem::path previous = path;
    previous += ".previous";
    std::filesystem::rename(path, previous, ec);
  }
  state.file.reset(std::fopen(path.string().c_str(), "w"));
  if (!state.file) {
    error = "the log file " + path.string() + " cannot be written: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace engine
