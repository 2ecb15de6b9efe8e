/*
 * Holds one process-wide hook and calls it for each step, adding a key after a space when there is
 * one; without a hook nothing happens.
 */
#include "platform/store/StoreFaults.h"

#include <string>

namespace engine::store_faults {
namespace {

StepHook& Hook() {
  static StepHook hook;
  return hook;
}

}  // namespace

void SetStepHook(StepHook hook) {
  Hook() = std::move(hook);
}

void AtStep(std::string_view step, std::string_view key) {
  if (!Hook()) return;
  if (key.empty()) {
    Hook()(step);
  } else {
    Hook()(std::string(step) + " " + std::string(key));
  }
}

}  // namespace engine::store_faults
