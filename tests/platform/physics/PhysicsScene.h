/*
 * Supplies the physics tests with a running world and a component that logs contacts. PhysicsScene
 * starts the engine with the physics system, places objects with colliders and bodies, and moves
 * time on through Step or Advance. A ContactRecorder added with Record then receives the
 * callbacks, and a test reads its events, counts and last contact values afterwards. ByLabel turns
 * the label of a table row into the test's name.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Objects.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace physics_test {

// Writes down every physics event its object receives, as "kind:other", and notes any that
// arrives while it is not active and enabled.
class ContactRecorder : public engine::Behaviour {
  ENGINE_COMPONENT(ContactRecorder)

  std::vector<std::string> events;
  // Once set it stays set, so one check at the end covers the whole run.
  bool calledWhileInactive = false;
  std::vector<engine::ContactPoint> lastContacts;
  engine::Vector3 lastRelativeVelocity;
  // The hooks run after the event is noted, so a test can act on the objects from inside a
  // callback and still find the event in the list.
  std::function<void(ContactRecorder&, engine::Collider&)> onTriggerEnter;
  std::function<void(ContactRecorder&, const engine::Collision&)> onCollisionEnter;

  // The colon belongs to the match: asking for "Trigger" gives 0 even when TriggerEnter events
  // were noted.
  int Count(const std::string& kind) const {
    int n = 0;
    for (const std::string& e : events)
      if (e.rfind(kind + ":", 0) == 0) ++n;
    return n;
  }

  // Per partner and kind, the events run Enter, any Stays, Exit, and so on again.
  bool WellFormed() const {
    // Keyed by T: or C: plus the partner's name, so trigger and collision pairs are followed
    // apart, while two partners with the same name would be mixed up.
    std::map<std::string, bool> open;
    for (const std::string& e : events) {
      const size_t colon = e.find(':');
      const std::string kind = e.substr(0, colon);
      const bool trigger = kind.rfind("Trigger", 0) == 0;
      // Cuts off Trigger (7 letters) or Collision (9), so TriggerEnter leaves Enter.
      const std::string phase = kind.substr(trigger ? 7 : 9);
      bool& isOpen = open[(trigger ? "T:" : "C:") + e.substr(colon + 1)];
      if (phase == "Enter") {
        if (isOpen) return false;
        isOpen = true;
      } else if (!isOpen) {
        return false;
      } else if (phase == "Exit") {
        isOpen = false;
      }
    }
    // A pair still open at the end is accepted, as the objects may still be touching.
    return true;
  }

  void OnTriggerEnter(engine::Collider& other) override {
    Note("TriggerEnter", other);
    if (onTriggerEnter) onTriggerEnter(*this, other);
  }
  void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay", other); }
  void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const engine::Collision& c) override {
    Note("CollisionEnter", *c.collider);
    // Copied, so that a test can read the points after the callback has returned; Stay and Exit
    // leave them alone.
    lastContacts.assign(c.contacts.begin(), c.contacts.end());
    lastRelativeVelocity = c.relativeVelocity;
    if (onCollisionEnter) onCollisionEnter(*this, c);
  }
  void OnCollisionStay(const engine::Collision& c) override { Note("CollisionStay", *c.collider); }
  void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", *c.collider); }

 private:
  void Note(const char* kind, engine::Collider& other) {
    if (!isActiveAndEnabled()) calledWhileInactive = true;
    events.push_back(std::string(kind) + ":" + other.name());
  }
};

// Names a case of a table test by its label.
struct ByLabel {
  template <typename Info>
  std::string operator()(const Info& info) const {
    // GoogleTest needs names that are unique within a suite and hold no spaces, which binds the
    // labels.
    return info.param.label;
  }
};

// A fresh app with the physics system, and builders for the small scenes the tests use.
class PhysicsScene {
 public:
  // The unique_ptr hands ownership to the engine; system_ keeps a plain pointer to it that must
  // not be deleted.
  PhysicsScene() { system_ = world_.engine().AddSystem(std::make_unique<engine::PhysicsSystem>()); }

  engine::PhysicsSystem& system() { return *system_; }
  void Step(int frames = 1) { world_.Step(frames); }
  void Advance(float seconds) { world_.Advance(seconds); }

  engine::GameObject* Object(const char* name, const engine::Vector3& position) {
    engine::GameObject* object = world_.Create(name);
    object->transform()->SetPosition(position);
    return object;
  }
  engine::GameObject* Box(const char* name, const engine::Vector3& position,
                          const engine::Vector3& size = engine::Vector3::one()) {
    engine::GameObject* object = Object(name, position);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
    return object;
  }
  engine::GameObject* Ball(const char* name, const engine::Vector3& position, float radius = 0.5f) {
    engine::GameObject* object = Object(name, position);
    object->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return object;
  }
  // A body without gravity, so it stays where the test puts it.
  static engine::Rigidbody* Body(engine::GameObject* object, bool kinematic = false) {
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetIsKinematic(kinematic);
    return body;
  }
  static ContactRecorder* Record(engine::GameObject* object) {
    return object->AddComponent<ContactRecorder>();
  }

 private:
  testing_support::TestWorld world_;
  engine::PhysicsSystem* system_ = nullptr;
};

}  // namespace physics_test
