#include "platform/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::vector<std::string> lines;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

constexpr size_t kMaxKeptLines = 10000;

}  // namespace

void Log::Write(std::string_view line) {
  LogState& state = State();
  if (state.lines.size() >= kMaxKeptLines) state.lines.erase(state.lines.begin());
  state.lines.emplace_back(line);
  if (state.echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

const std::vector<std::string>& Log::Lines() {
  return State().lines;
}

bool Log::Contains(std::string_view fragment) {
  for (const auto& line : State().lines)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::Clear() {
  State().lines.clear();
}

void Log::SetEcho(bool echo) {
  State().echo = echo;
}

}  // namespace engine
