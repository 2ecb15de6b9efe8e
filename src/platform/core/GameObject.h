#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

// A node of a scene: name, tag, layer, active flag, a transform and an ordered component list.
// A game object owns its components; its transform owns its children.
class GameObject : public Object {
 public:
  // Creates an object at the root of `scene` (the active scene when null).
  static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* Attach(std::unique_ptr<Component> component);
  // Swaps the transform for one of a subclass (a UI element's RectTransform), keeping the pose,
  // the parent, the children and the place among the siblings.
  Transform* ReplaceTransform(std::unique_ptr<Transform> replacement);

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* typed = ComponentAs<T>(c.get()); typed && !c->destroying()) return typed;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* typed = ComponentAs<T>(c.get()); typed && !c->destroying()) out.push_back(typed);
    return out;
  }
  // Whether the object has a live component of any of Ts: one pass for several types, for
  // searches over many objects that few of them answer.
  template <typename... Ts>
  bool HasComponentOfAny() const {
    for (const auto& c : components_)
      if (!c->destroying() && ComponentIsAnyOf<Ts...>(c.get())) return true;
    return false;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;

  explicit GameObject(std::string name);
  // Recomputes activeInHierarchy for this subtree and runs the enable or disable hooks.
  void RefreshActive();
  bool ParentActive() const;
  void SetSceneRecursive(Scene* scene);
  std::unique_ptr<Component> Detach(Component* component);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (int i = 0; i < transform_->childCount(); ++i)
    if (T* found =
            transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive))
      return found;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* own : GetComponents<T>()) out.push_back(own);
  for (int i = 0; i < transform_->childCount(); ++i)
    for (T* found :
         transform_->GetChild(i)->gameObject()->GetComponentsInChildren<T>(includeInactive))
      out.push_back(found);
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (T* found = t->gameObject()->GetComponent<T>()) return found;
  return nullptr;
}

}  // namespace engine
