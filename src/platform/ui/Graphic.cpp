/*
 * Finds the graphic's rectangle by downcasting its transform; null for a plain Transform.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

}  // namespace engine
