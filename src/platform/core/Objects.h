/*
 * Forwards creation, destruction and searches to the current engine, so a current engine must
 * exist before any of these calls. The searches pass a callback to the engine's walk over game
 * objects and gather results in a captured local. The callback's return value says whether more
 * objects are wanted.
 */
#pragma once

#include <vector>

#include "platform/core/Engine.h"

namespace engine {

// The object operations the game uses, on the current engine.

inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
  return Engine::Current()->Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent = nullptr) {
  return Engine::Current()->Instantiate(original, position, rotation, parent);
}
// Copies the object of a component and returns the matching component of the copy.
template <typename T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
  // Components are paired by their position in the list: if the original is at index 2, the result
  // is the copy's component at index 2. The index is found before the copy is made.
  const GameObject& source = *original.gameObject();
  const auto& components = source.components();
  size_t index = 0;
  while (index < components.size() && components[index].get() != &original) ++index;
  GameObject* copy = Engine::Current()->Instantiate(source, position, rotation, parent);
  // Yields null if the copy has no component at that index or the one there is not a T.
  return index < copy->components().size() ? dynamic_cast<T*>(copy->components()[index].get())
                                           : nullptr;
}

inline void Destroy(Object* object, float delay = 0.0f) {
  Engine::Current()->Destroy(object, delay);
}
inline void DontDestroyOnLoad(GameObject* object) {
  Engine::Current()->DontDestroyOnLoad(object);
}

// The first active component of type T in the loaded scenes.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  Engine::Current()->ForEachGameObject(
      [&found](GameObject& object) {
        // Each call overwrites the result, so the callback returns false as soon as it holds a
        // component; going on could replace it with null.
        found = object.GetComponent<T>();
        return found == nullptr;
      },
      includeInactive);
  return found;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  Engine::Current()->ForEachGameObject(
      [&found](GameObject& object) {
        // One object can contribute several components, and the walk is never cut short.
        for (T* component : object.GetComponents<T>()) found.push_back(component);
        return true;
      },
      includeInactive);
  return found;
}

// The first active object with the tag, or null.
inline GameObject* FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  Engine::Current()->ForEachGameObject([&found, tag](GameObject& object) {
    if (object.CompareTag(tag)) found = &object;
    return found == nullptr;
  });
  return found;
}

}  // namespace engine
