#pragma once

// Fault injection for the settings store's tests: a hook called at each step of a save, where a
// test kills its process to prove that a change reaches the file whole or not at all. Compiled
// only into builds that are not release builds (BRINDLOW_STORE_FAULTS); in a release build the
// calls are empty and cost nothing.

#include <string_view>

#ifdef BRINDLOW_STORE_FAULTS
#include <functional>
#endif

namespace engine::store_faults {

#ifdef BRINDLOW_STORE_FAULTS
// Called with "write <key>" after each value reaches the file (inside its change, when it is
// part of one), "commit" just before a change is committed and "committed" just after.
using StepHook = std::function<void(std::string_view step)>;
void SetStepHook(StepHook hook);
void AtStep(std::string_view step, std::string_view key = {});
#else
inline void AtStep(std::string_view, std::string_view = {}) {}
#endif

}  // namespace engine::store_faults
