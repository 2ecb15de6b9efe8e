#pragma once

namespace engine {

// Makes the navigation components known to the content files ("NavMeshSurface",
// "NavMeshObstacle", "NavMeshAgent", "ThirdPersonCharacter").
void RegisterNavTypes();

}  // namespace engine
