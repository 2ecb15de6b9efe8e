#pragma once

#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Small helpers for authored scene and HUD references. Each leaves an unset reference alone,
// since scenes may leave any of them out.
namespace engine {

// Shows or hides an authored object.
inline void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.get()) go->SetActive(shown);
}

// Shows or hides the object of an authored component.
template <typename T>
void SetShown(const Ref<T>& component, bool shown) {
  if (T* c = component.get()) c->gameObject()->SetActive(shown);
}

inline void SetText(const Ref<Text>& text, std::string value) {
  if (Text* t = text.get()) t->text = std::move(value);
}

// Moves a HUD element to `position` from its anchors; an object without a rect is left alone.
inline void PlaceAnchored(const Ref<GameObject>& object, Vector2 position) {
  if (!object) return;
  if (auto* rect = dynamic_cast<RectTransform*>(object->transform()))
    rect->anchoredPosition = position;
}

}  // namespace engine
