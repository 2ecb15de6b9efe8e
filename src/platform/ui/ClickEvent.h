#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/content/MethodBinding.h"

namespace engine {

// What a click calls: the bindings authored in content, in order (a registered method of a
// component, with its int argument when it takes one), then the listeners added in code.
// Copies (an instantiated button) take the bindings only, pointed at the copied targets.
class ClickEvent {
 public:
  ClickEvent() = default;
  ClickEvent(const ClickEvent& other) : bindings(other.bindings) {}
  ClickEvent& operator=(const ClickEvent& other) {
    bindings = other.bindings;
    return *this;
  }

  std::vector<MethodBinding> bindings;

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // A binding that cannot be called is logged, naming `owner` (the button's object).
  void Invoke(const std::string& owner) const;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
