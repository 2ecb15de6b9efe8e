/*
 * Runs a click from copies of both lists, bindings first and then code listeners, so a handler
 * that adds or clears entries affects later calls, not this one.
 */
#include "platform/ui/ClickEvent.h"

#include "platform/core/Log.h"

namespace engine {

void ClickEvent::Invoke(const std::string& owner) const {
  // Copies: a handler may change this event while it runs.
  const std::vector<MethodBinding> bound = bindings;
  const std::vector<std::function<void()>> listeners = listeners_;
  for (const MethodBinding& binding : bound) {
    if (binding.Invoke()) continue;
    Log::Write("Button '" + owner + "': cannot call " + binding.component + "." + binding.method +
               (binding.target ? std::string(": the method is not registered")
                               : std::string(": its target is missing or destroyed")));
  }
  // Calling an empty std::function throws, so empty ones are skipped.
  for (const auto& listener : listeners)
    if (listener) listener();
}

}  // namespace engine
