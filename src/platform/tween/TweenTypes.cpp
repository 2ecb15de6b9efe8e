/*
 * Binds the field names used in content data to the path component's members through the component
 * registry.
 */
#include "platform/tween/TweenTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldReader.h"
#include "platform/tween/TweenPath.h"

namespace engine {

void RegisterTweenTypes() {
  ComponentRegistry::Register<TweenPath>("TweenPath")
      .Field("pathName", &TweenPath::pathName)
      .Field("nodes", &TweenPath::nodes);
}

}  // namespace engine
