#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace engine {

// A list widget: copies of one item template laid out in a grid under this object, `columns`
// to a row from the top, centred across, `gap` apart and `gap` from the top; the object's height
// grows to hold the rows (a scroll view's content). The owner builds the items when it wakes and
// dresses each one; the template stays hidden.
class GridList : public Behaviour {
  ENGINE_COMPONENT(GridList)

  Ref<GameObject> itemTemplate;
  int columns = 1;
  Vector2 cellSize{100.0f, 100.0f};
  float gap = 0.0f;

  // Makes `count` items, in order; none (with a log line) without a template or a column.
  std::vector<GameObject*> Build(int count);
};

}  // namespace engine
