#pragma once

#include <string_view>

#include "platform/core/Transform.h"

namespace engine {

// The first descendant of `root` named `name`, depth first (bones are unique by name).
inline Transform* FindBoneBelow(const Transform& root, std::string_view name) {
  for (int i = 0; i < root.childCount(); ++i) {
    Transform* child = root.GetChild(i);
    if (child->name() == name) return child;
    if (Transform* found = FindBoneBelow(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace engine
