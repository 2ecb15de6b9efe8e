/*
 * Keeps a table of timing rows addressed by index; an index once handed out stays valid, because
 * rows are added and zeroed but not removed.
 */
#include "platform/core/FrameProfile.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

void FrameProfile::Reset() {
  for (Row& row : rows_) {
    row.seconds = 0.0;
    row.calls = 0;
  }
}

size_t FrameProfile::RowFor(std::string_view name) {
  auto [it, added] = byName_.try_emplace(std::string(name), rows_.size());
  if (added) rows_.push_back({std::string(name), 0.0, 0});
  return it->second;
}

// Keyed by the pointer, so a repeat lookup hashes no text. A miss goes through RowFor, so two
// pointers with equal text share one row.
size_t FrameProfile::RowForType(std::string_view typeName) {
  auto it = byTypeName_.find(typeName.data());
  if (it != byTypeName_.end()) return it->second;
  const size_t row = RowFor(typeName);
  byTypeName_.emplace(typeName.data(), row);
  return row;
}

std::string ReadableTypeName(const char* mangled) {
  int status = 0;
  // The demangler returns a malloc'd buffer, hence std::free.
  std::unique_ptr<char, void (*)(void*)> plain(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

}  // namespace engine
