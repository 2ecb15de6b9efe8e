/*
 * Looks up what was drawn by name and measures the box its vertices cover, both straight from the
 * frame's flat lists.
 */
#include "platform/ui/UiFrame.h"

#include <algorithm>

namespace engine {

const UiDrawRecord* UiFrame::Find(std::string_view name) const {
  for (auto it = records.rbegin(); it != records.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

Rect UiFrame::DrawnBounds(const UiDrawRecord& record) const {
  if (record.vertexCount == 0) return {};
  // Starting from the first vertex rather than from zero keeps the origin out of the box.
  Vector2 lo = vertices[record.firstVertex].position, hi = lo;
  for (size_t i = record.firstVertex; i < record.firstVertex + record.vertexCount; ++i) {
    const Vector2 p = vertices[i].position;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect::MinMax(lo, hi);
}

}  // namespace engine
