#pragma once

#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Small helpers for authored scene and HUD references, shared by every game folder. Each leaves
// an unset reference alone, since scenes may leave any of them out.
namespace game {

// Shows or hides an authored object.
inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

// Shows or hides the object of an authored component.
template <typename T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (T* c = component.get()) c->gameObject()->SetActive(shown);
}

inline void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.get()) t->text = std::move(value);
}

// Moves a HUD element to `position` from its anchors; an object without a rect is left alone.
inline void PlaceAnchored(const engine::Ref<engine::GameObject>& object, engine::Vector2 position) {
  if (!object) return;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(object->transform()))
    rect->anchoredPosition = position;
}

}  // namespace game
