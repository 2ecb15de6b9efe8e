#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

// A call of a registered method on a component, as buttons bind their clicks: authored as
// {"target": "/Canvas/Menu/Play", "component": "GameplayManager", "method": "PlayBtnFunc",
//  "arg": 3}. Copies made by Instantiate point at the copied target.
struct MethodBinding {
  Ref<Component> target;
  std::string component;  // the registered type name of the target
  std::string method;
  std::optional<int> arg;  // passed to a void(int) method; 0 when absent

  // A binding to a registered method of `target`.
  static MethodBinding To(Component& target, std::string method, std::optional<int> arg = {});

  // Calls the method; does nothing (and returns false) once the target is destroyed or when the
  // method is not registered.
  bool Invoke() const;
  bool bound() const { return target.get() != nullptr && !method.empty(); }
};

}  // namespace engine
