#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace game {

// The menu buttons are addressed by the position of their children; a button with fewer
// children than asked for is left as it is.
inline engine::GameObject* ButtonChild(engine::GameObject& button, int index) {
  engine::Transform* t = button.transform();
  return index < t->childCount() ? t->GetChild(index)->gameObject() : nullptr;
}

inline void ShowButtonChild(engine::GameObject& button, int index, bool shown) {
  if (engine::GameObject* child = ButtonChild(button, index)) child->SetActive(shown);
}

inline void SetButtonChildText(engine::GameObject& button, int index, const std::string& text) {
  if (engine::GameObject* child = ButtonChild(button, index))
    if (auto* label = child->GetComponent<engine::Text>()) label->text = text;
}

}  // namespace game
