#include "platform/ui/GridList.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/ui/RectTransform.h"

namespace engine {

std::vector<GameObject*> GridList::Build(int count) {
  std::vector<GameObject*> items;
  GameObject* item = itemTemplate.get();
  if (!item || columns < 1) {
    Log::Write("GridList on " + gameObject()->name() + ": no item template or no column");
    return items;
  }
  item->SetActive(false);
  const float width =
      static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * gap;
  const float left = -width / 2.0f + cellSize.x / 2.0f;
  for (int i = 0; i < count; ++i) {
    GameObject* copy = Instantiate(*item, transform());
    const int column = i % columns;
    const int row = i / columns;
    if (auto* rect = dynamic_cast<RectTransform*>(copy->transform()))
      rect->anchoredPosition = {
          left + static_cast<float>(column) * (cellSize.x + gap),
          -(cellSize.y / 2.0f + static_cast<float>(row) * (cellSize.y + gap)) - gap};
    copy->SetActive(true);
    items.push_back(copy);
  }
  const int rows = (count + columns - 1) / columns;
  if (auto* rect = dynamic_cast<RectTransform*>(transform()); rect && rows > 0)
    rect->sizeDelta.y =
        static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * gap + 2.0f * gap;
  return items;
}

}  // namespace engine
