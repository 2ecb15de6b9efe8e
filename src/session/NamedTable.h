#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Coroutine.h"
#include "platform/core/Log.h"

namespace game {

// A fixed table from the names the game's vocabulary uses to what they stand for (an enum value,
// a job): names are looked up once, where they come in, and everything after works on the value.
template <typename Value, std::size_t N>
using NamedTable = std::array<std::pair<std::string_view, Value>, N>;

template <typename Value, std::size_t N>
std::optional<Value> FindNamed(const NamedTable<Value, N>& table, std::string_view name) {
  for (const auto& [entryName, value] : table)
    if (entryName == name) return value;
  return std::nullopt;
}

template <typename Value, std::size_t N>
std::string_view NameOf(const NamedTable<Value, N>& table, Value value) {
  for (const auto& [entryName, entryValue] : table)
    if (entryValue == value) return entryName;
  return {};
}

// Looks `name` up and logs one line naming `what` when the table has no such entry.
template <typename Value, std::size_t N>
std::optional<Value> FindNamedOrLog(const NamedTable<Value, N>& table, std::string_view name,
                                    std::string_view what) {
  std::optional<Value> found = FindNamed(table, name);
  if (!found)
    engine::Log::Write(std::string(what) + ": no such name \"" + std::string(name) + "\"");
  return found;
}

// The sequence of a name that names none: it ends at once.
inline engine::Coroutine NoSequence() {
  co_return;
}

// The delayed action `name` of `host` from its table of jobs, started with `args`; a name that
// names none is logged (as `what`) and gives a sequence that ends at once.
template <typename Host, std::size_t N, typename... Args>
engine::Coroutine RunNamedJob(Host& host,
                              const NamedTable<engine::Coroutine (Host::*)(Args...), N>& jobs,
                              std::string_view name, std::string_view what, Args... args) {
  const auto job = FindNamedOrLog(jobs, name, what);
  return job ? (host.*(*job))(args...) : NoSequence();
}

}  // namespace game
