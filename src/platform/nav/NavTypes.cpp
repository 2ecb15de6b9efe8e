/*
 * Binds the names used in content files to component types and to pointers to their public
 * members. The strings are separate from the C++ names: renaming a member leaves content working,
 * while changing a string breaks the content that uses it. Only authored settings are listed;
 * state built up while running stays out.
 */
#include "platform/nav/NavTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldReader.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/ThirdPersonCharacter.h"

namespace engine {

void RegisterNavTypes() {
  // Both fields are inherited from NavMeshShape, as are the obstacle's below, so the two types
  // share one content layout.
  ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface")
      .Field("center", &NavMeshSurface::center)
      .Field("size", &NavMeshSurface::size);
  ComponentRegistry::Register<NavMeshObstacle>("NavMeshObstacle")
      .Field("center", &NavMeshObstacle::center)
      .Field("size", &NavMeshObstacle::size);
  ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("isStopped", &NavMeshAgent::isStopped);
  // These are plain fields without setters. The component copies the numeric ones into its motion
  // at each movement or camera turn, so loaded values need no further step to take effect.
  ComponentRegistry::Register<ThirdPersonCharacter>("ThirdPersonCharacter")
      .Field("runSpeed", &ThirdPersonCharacter::runSpeed)
      .Field("movingTurnSpeed", &ThirdPersonCharacter::movingTurnSpeed)
      .Field("stationaryTurnSpeed", &ThirdPersonCharacter::stationaryTurnSpeed)
      .Field("moveSpeedMultiplier", &ThirdPersonCharacter::moveSpeedMultiplier)
      .Field("crouchSpeedMultiplier", &ThirdPersonCharacter::crouchSpeedMultiplier)
      .Field("jumpPower", &ThirdPersonCharacter::jumpPower)
      .Field("gravity", &ThirdPersonCharacter::gravity)
      .Field("rotationSpeed", &ThirdPersonCharacter::rotationSpeed)
      .Field("cameraTransform", &ThirdPersonCharacter::cameraTransform);
}

}  // namespace engine
