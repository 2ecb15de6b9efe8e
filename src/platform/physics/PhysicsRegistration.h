#pragma once

namespace engine {

// Registers the physics components and their fields with the content registry, so scene and
// prefab files can name them.
void RegisterPhysicsComponents();

}  // namespace engine
