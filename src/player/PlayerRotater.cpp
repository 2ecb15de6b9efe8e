/*
 * Lets the player spin this object about its vertical axis by dragging it. A press decides through
 * a raycast whether the drag belongs to this object, and the following frames turn it by the
 * pointer's horizontal movement.
 */
#include "player/PlayerRotater.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "state/StaticChecks.h"

namespace game {

bool PlayerRotater::UnderPointer(float x, float y) const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const engine::Ray ray = camera->ScreenPointToRay({x, y, 0.0f});
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.origin, ray.direction, hit)) return false;
  // The first thing hit has to be a collider on this very object; one on a child, or something in
  // front, does not start a drag.
  return hit.collider && hit.collider->gameObject() == gameObject();
}

void PlayerRotater::Update() {
  if (engine::Input::GetMouseButtonDown(0)) {
    const engine::Vector3 at = engine::Input::mousePosition();
    dragging_ = UnderPointer(at.x, at.y);
  }
  // The movement of the frame the pointer lets go in still turns.
  const bool pressed = engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0);
  if (dragging_ && pressed && StaticChecks::canManualControl) {
    transform()->RotateAround(
        transform()->position(), engine::Vector3::up(),
        engine::Input::GetAxis("Mouse X") * rotSpeed * engine::Time::deltaTime());
  }
  // Done last, because clearing the drag before the turn would lose the release frame's movement.
  if (!engine::Input::GetMouseButton(0)) dragging_ = false;
}

}  // namespace game
