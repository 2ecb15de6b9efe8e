/*
 * Keeps one reset callback per owner name and runs them in order of first registration.
 */
#include "platform/core/Statics.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

struct Entry {
  std::string owner;
  std::function<void()> reset;
};

std::vector<Entry>& Entries() {
  // Built on first use, so registration also works during static initialisation.
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

void Statics::Register(std::string owner, std::function<void()> resetToDefaults) {
  // Registering an owner again replaces its callback but keeps its place in the order.
  for (auto& entry : Entries())
    if (entry.owner == owner) {
      entry.reset = std::move(resetToDefaults);
      return;
    }
  Entries().push_back({std::move(owner), std::move(resetToDefaults)});
}

void Statics::ResetAll() {
  for (auto& entry : Entries()) entry.reset();
}

bool Statics::IsRegistered(const std::string& owner) {
  for (auto& entry : Entries())
    if (entry.owner == owner) return true;
  return false;
}

}  // namespace engine
