/*
 * Runs the life of scene nodes: creation, activation, attaching components and swapping the
 * transform. A node is active when its own flag is set, it is not being destroyed, and its parent
 * (or, for a root, its scene) is active or loaded. RefreshActive works this out, fires the
 * component hooks and descends to the children. Create and SetActive go through it, while Attach
 * runs the same hooks for one late component.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  transform_ = transform.get();
  // The transform takes slot 0, the slot ReplaceTransform later overwrites.
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Children go first, while this object is still whole.
  transform_->children_.clear();
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
  Engine* engine = Engine::Current();
  if (!scene) scene = engine->activeScene();
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  raw->scene_ = scene;
  scene->roots_.push_back(std::move(object));
  // In a scene that is not loaded the object stays inactive, so no Awake runs.
  raw->RefreshActive();
  return raw;
}

void GameObject::SetLayer(int layer) {
  // Out-of-range values go to the nearest end: 40 becomes 31, -1 becomes 0.
  layer_ = std::clamp(layer, 0, 31);
}

bool GameObject::ParentActive() const {
  Transform* parent = transform_->parent();
  return parent ? parent->gameObject()->activeInHierarchy_
                : (scene_ != nullptr && scene_->isLoaded());
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::RefreshActive() {
  const bool active = activeSelf_ && !destroying_ && ParentActive();
  // Children depend on this result, so an unchanged one ends the descent.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  Engine* engine = Engine::Current();
  if (active) {
    // Indexed, because a hook may attach components and reallocate the vector. Attach has already
    // run their hooks by then, and the flags stop a second run here.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroying_) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (!activeInHierarchy_) return;  // Awake switched the object off again
      if (c->enabled_ && !c->enableCalled_) {
        c->enableCalled_ = true;
        c->OnEnable();
        engine->ComponentEnabled(c);
      }
    }
  } else {
    engine->coroutines().StopAllUnder(*this);
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
    }
  }
  // Walks a copy, since hooks may reparent children; one that has moved elsewhere is skipped.
  std::vector<GameObject*> children;
  children.reserve(transform_->children_.size());
  for (auto& child : transform_->children_) children.push_back(child.get());
  for (GameObject* child : children)
    if (child->transform_->parent_ == transform_) child->RefreshActive();
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  Engine::Current()->ComponentAttached(raw);
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    // Checked again because Awake may have switched the object off, or off and on, in which case
    // RefreshActive has already called OnEnable.
    if (activeInHierarchy_ && raw->enabled_ && !raw->enableCalled_ && !raw->destroying_) {
      raw->enableCalled_ = true;
      raw->OnEnable();
      Engine::Current()->ComponentEnabled(raw);
    }
  }
  return raw;
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
  Transform* old = transform_;
  Transform* fresh = replacement.get();
  fresh->gameObject_ = this;
  fresh->localPosition_ = old->localPosition_;
  fresh->localRotation_ = old->localRotation_;
  fresh->localScale_ = old->localScale_;
  fresh->parent_ = old->parent_;
  fresh->children_ = std::move(old->children_);
  for (auto& child : fresh->children_) child->transform_->parent_ = fresh;
  fresh->MarkTreeDirty();
  // Carrying the flags over keeps the hooks from running a second time.
  fresh->awoken_ = old->awoken_;
  fresh->enableCalled_ = old->enableCalled_;
  fresh->started_ = old->started_;
  transform_ = fresh;
  // This destroys the old transform, so the children must have been moved out first.
  components_[0] = std::move(replacement);
  return fresh;
}

// Hands ownership to the caller, or null if the component is not here; runs no hooks.
std::unique_ptr<Component> GameObject::Detach(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [component](const auto& c) { return c.get() == component; });
  if (it == components_.end()) return nullptr;
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  return owned;
}

// Updates the recorded scene only; root lists and active state are left alone.
void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : transform_->children_) child->SetSceneRecursive(scene);
}

}  // namespace engine
