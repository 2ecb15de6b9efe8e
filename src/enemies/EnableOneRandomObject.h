#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

// Shows one object of a set, picked at random: a small enemy's faces.
class EnableOneRandomObject : public engine::Behaviour {
  ENGINE_COMPONENT(EnableOneRandomObject)

  bool useChildrenAsObject = true;
  std::vector<engine::Ref<engine::GameObject>> targetObjectsParent;

  void Start() override;
  void ChangeFaceFunc();

 private:
  void ShowOnly(const std::vector<engine::GameObject*>& candidates);
};

}  // namespace game
