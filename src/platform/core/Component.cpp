/*
 * Implements the parts of a component that depend on its game object or on the current engine.
 * Accessors tolerate a component attached to nothing, and the coroutine calls do nothing when no
 * engine is current.
 */
#include "platform/core/Component.h"

#include <mutex>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

// Numbers start at 1 because typeSlot_ uses 0 for "not looked up yet". The first type asked about
// gets 1, the next 2, and a repeated request returns the stored number.
uint32_t Component::SlotOfType(const std::type_info& type) {
  static std::mutex lock;
  static std::unordered_map<const std::type_info*, uint32_t> slots;
  const std::lock_guard<std::mutex> hold(lock);
  // Two records of one type (from two shared objects) get two slots; each answers rightly.
  return slots.try_emplace(&type, static_cast<uint32_t>(slots.size() + 1)).first->second;
}

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const {
  return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
  static const std::string kNone;
  return gameObject_ ? gameObject_->name() : kNone;
}

const std::string& Component::tag() const {
  static const std::string kNone;
  return gameObject_ ? gameObject_->tag() : kNone;
}

bool Component::CompareTag(std::string_view tag) const {
  return gameObject_ && gameObject_->CompareTag(tag);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive or unattached component only the flag changes, and no hook runs.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) return;
  if (enabled && awoken_ && !enableCalled_) {
    // The flag changes before the hook runs, so OnEnable and OnDisable stay paired even if the
    // hook calls SetEnabled again.
    enableCalled_ = true;
    OnEnable();
    if (Engine* engine = Engine::Current()) engine->ComponentEnabled(this);
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

void Component::StartCoroutine(Coroutine routine) {
  // Only the object's activity matters here: a disabled component on an active object can still
  // start routines.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) {
    Log::Write("Coroutine couldn't be started because the game object '" + name() +
               "' is inactive!");
    return;
  }
  if (Engine* engine = Engine::Current()) engine->coroutines().Start(*this, std::move(routine));
}

void Component::StopAllCoroutines() {
  if (Engine* engine = Engine::Current()) engine->coroutines().StopAll(*this);
}

}  // namespace engine
