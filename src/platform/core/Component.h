#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
struct Collision;

// Declares the copy hook and type name every concrete component needs; put it at the top of
// the class body (it leaves the access at public).
#define ENGINE_COMPONENT(Type)                                           \
 public:                                                                 \
  std::unique_ptr<::engine::Component> CloneComponent() const override { \
    return std::make_unique<Type>(*this);                                \
  }                                                                      \
  std::string_view TypeName() const override {                           \
    return #Type;                                                        \
  }                                                                      \
  uint32_t FrameHooks() const override {                                 \
    return ::engine::FrameHookMask<Type>();                              \
  }

// The per-frame hooks the frame loop calls; a component is only visited for those it overrides.
enum class FrameHook : uint32_t { Update, LateUpdate, FixedUpdate, OnGUI, Count };
inline constexpr size_t kFrameHookCount = static_cast<size_t>(FrameHook::Count);

// Something attached to a game object. Components override only the hooks they need; the
// engine calls them at the fixed points of the frame.
class Component : public Object {
 public:
  Component() = default;
  // A copy takes the authored state only: it belongs to no object until attached.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  virtual std::string_view TypeName() const = 0;
  // Bit i set: the type overrides hook FrameHook(i).
  virtual uint32_t FrameHooks() const = 0;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}

  // Timed sequences hosted by this component.
  void StartCoroutine(Coroutine routine);
  void StopAllCoroutines();

  // Lifecycle bookkeeping, driven by the engine.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool destroying() const { return destroying_; }

  // A small number for the component's own (most derived) type, the same for every component
  // of that type: lookups by type remember their answer per number.
  uint32_t typeSlot() const {
    if (typeSlot_ == 0) typeSlot_ = SlotOfType(typeid(*this));
    return typeSlot_;
  }

 private:
  static uint32_t SlotOfType(const std::type_info& type);

  friend class GameObject;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;
  bool destroying_ = false;
  mutable uint32_t typeSlot_ = 0;  // 0: not looked up yet
  // Each hook list's entry for this component (32 bits: every component has these).
  static constexpr uint32_t kNoSlot = static_cast<uint32_t>(-1);
  uint32_t hookSlots_[kFrameHookCount] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot};
};

// Which frame hooks T overrides: an inherited hook's member pointer still has the base type.
template <typename T>
constexpr uint32_t FrameHookMask() {
  using Hook = void (Component::*)();
  uint32_t mask = 0;
  if (!std::is_same_v<decltype(&T::Update), Hook>) mask |= 1u << 0;
  if (!std::is_same_v<decltype(&T::LateUpdate), Hook>) mask |= 1u << 1;
  if (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) mask |= 1u << 2;
  if (!std::is_same_v<decltype(&T::OnGUI), Hook>) mask |= 1u << 3;
  return mask;
}

namespace component_detail {

// A yes-or-no question about a component's type, answered once per type by `ask` and then
// remembered, since lookups by type are made all frame long and a failing dynamic_cast compares
// type names. `Question` names the table; one table per thread (tests run engines in threads).
template <typename Question, typename Ask>
bool AnswerForType(Component* component, Ask ask) {
  thread_local std::vector<uint8_t> known;  // by type slot: 0 not asked, 1 no, 2 yes
  const uint32_t slot = component->typeSlot();
  if (slot >= known.size()) known.resize(slot + 1, 0);
  uint8_t& answer = known[slot];
  if (answer == 0) answer = ask(component) ? 2 : 1;
  return answer == 2;
}

template <typename... Ts>
struct AnyOf {};

}  // namespace component_detail

// `component` as a T, or null: dynamic_cast's answer, remembered per component type.
template <typename T>
T* ComponentAs(Component* component) {
  if constexpr (requires(Component * c) { static_cast<T*>(c); }) {
    const bool is = component_detail::AnswerForType<T>(
        component, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    return is ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);  // an interface beside the component classes
  }
}

// Whether `component` is any of Ts, remembered per component type like ComponentAs.
template <typename... Ts>
bool ComponentIsAnyOf(Component* component) {
  return component_detail::AnswerForType<component_detail::AnyOf<Ts...>>(
      component, [](Component* c) { return ((dynamic_cast<Ts*>(c) != nullptr) || ...); });
}

// The base class of the game's own behaviours.
class Behaviour : public Component {};

}  // namespace engine
