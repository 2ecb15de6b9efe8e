#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

// Shows or hides an authored object; an unset reference is left alone.
inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

// Shows or hides the object of an authored component.
template <typename T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (T* c = component.get()) c->gameObject()->SetActive(shown);
}

}  // namespace game
