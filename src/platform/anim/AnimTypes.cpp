/*
 * Ties the content type name "Animator" to the Animator class and three of its fields;
 * "controller" fills controllerName.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"

namespace engine {

void RegisterAnimTypes() {
  ComponentRegistry::Register<Animator>("Animator")
      .Field("controller", &Animator::controllerName)
      .Field("speed", &Animator::speed)
      .Field("applyRootMotion", &Animator::applyRootMotion);
}

}  // namespace engine
