/*
 * Tells the content registry the names of the physics enums and components, and which member each
 * named field fills. Colliders go through a shared helper that adds their common fields and
 * returns the registration, so that each kind can chain its own. Files refer to these strings, so
 * changing one breaks content that uses the old name, while renaming a member does not.
 */
#include "platform/physics/PhysicsRegistration.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void RegisterPhysicsComponents() {
  // The fields every collider shares.
  auto RegisterCollider = []<typename T>(const char* name, T*) {
    return ComponentRegistry::Register<T>(name)
        .Field("isTrigger", &Collider::isTrigger_)
        .Field("center", &Collider::center_)
        .OnLoaded(&Collider::SettingsLoaded);
  };
  ComponentRegistry::RegisterEnum<CollisionDetectionMode>({
      {"Discrete", CollisionDetectionMode::Discrete},
      {"Continuous", CollisionDetectionMode::Continuous},
      {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative},
  });
  ComponentRegistry::RegisterEnum<RigidbodyConstraints>({
      {"None", RigidbodyConstraints::None},
      {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
      {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
      {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
      {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
      {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
      {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
      {"FreezePosition", RigidbodyConstraints::FreezePosition},
      {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
      {"FreezeAll", RigidbodyConstraints::FreezeAll},
  });
  // The strings match the members without the trailing underscore, but nothing ties them together:
  // a new member stays unknown to content files until it gets a Field line here.
  ComponentRegistry::Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode_)
      .Field("constraints", &Rigidbody::constraints_)
      .OnLoaded(&Rigidbody::SettingsLoaded);
  // What comes back is the registration with the shared fields already in it, so only the shape's
  // own field is added.
  RegisterCollider("BoxCollider", static_cast<BoxCollider*>(nullptr))
      .Field("size", &BoxCollider::size_);
  RegisterCollider("SphereCollider", static_cast<SphereCollider*>(nullptr))
      .Field("radius", &SphereCollider::radius_);
  RegisterCollider("CapsuleCollider", static_cast<CapsuleCollider*>(nullptr))
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
  RegisterCollider("MeshCollider", static_cast<MeshCollider*>(nullptr))
      .Field("points", &MeshCollider::points_)
      .Field("triangles", &MeshCollider::triangles_);
}

}  // namespace engine
