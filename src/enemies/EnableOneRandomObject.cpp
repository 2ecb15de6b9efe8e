/*
 * Draws one index at random, activates that object and deactivates the others. Start takes the
 * candidates from the children or from the list, as useChildrenAsObject says, while ChangeFaceFunc
 * draws from the list whatever that flag holds.
 */
#include "enemies/EnableOneRandomObject.h"

#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace game {

void EnableOneRandomObject::ShowOnly(const std::vector<engine::GameObject*>& candidates) {
  if (candidates.empty()) return;
  const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
  // Null entries keep their index; if one is drawn, the other objects are all hidden.
  for (size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i]) candidates[i]->SetActive(static_cast<int>(i) == pick);
}

static std::vector<engine::GameObject*> Resolve(
    const std::vector<engine::Ref<engine::GameObject>>& refs) {
  std::vector<engine::GameObject*> out;
  for (const auto& ref : refs) out.push_back(ref.get());
  return out;
}

void EnableOneRandomObject::Start() {
  if (useChildrenAsObject) {
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < transform()->childCount(); ++i)
      children.push_back(transform()->GetChild(i)->gameObject());
    ShowOnly(children);
  } else {
    ShowOnly(Resolve(targetObjectsParent));
  }
}

void EnableOneRandomObject::ChangeFaceFunc() {
  ShowOnly(Resolve(targetObjectsParent));
}

}  // namespace game
