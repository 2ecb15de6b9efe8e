#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace engine {

class RectTransform;

// A viewport that scrolls its content vertically: dragging the pointer that went down on the
// viewport or on anything inside it (it needs a raycast target of its own to catch presses
// between its items) moves the content with it (one pointer at a time: a second finger, as in a
// pinch, moves nothing, though its press clicks nothing either once it has moved), and the mouse
// wheel over the viewport moves it by wheelStep per notch. The content keeps to the viewport: its
// top edge never goes below the viewport's top, nor its bottom above the viewport's bottom while it
// is taller. A press that becomes a drag (moves more than dragThreshold pixels) clicks nothing when
// it is let go.
//
// The content's anchoredPosition.y is the scroll offset, so the content is best anchored and
// pivoted at the top of the viewport.
class ScrollRect : public Behaviour {
  ENGINE_COMPONENT(ScrollRect)

  Ref<RectTransform> content;
  float wheelStep = 120.0f;     // local units per wheel notch
  float dragThreshold = 12.0f;  // pixels

  // How far the content can scroll, in local units (0 when it fits).
  float MaxOffset() const;
  // Puts the content at `offset` (clamped to [0, MaxOffset()]).
  void SetOffset(float offset);
  float Offset() const;

  void Update() override;

 private:
  // The topmost press target at `pixel` belongs to this list.
  bool Owns(Vector2 pixel) const;

  // A UI pointer that went down on the list and is still held (or lifted this frame).
  struct Press {
    int pointer;
    float travelled = 0.0f;
    bool dragging = false;
  };
  std::vector<Press> presses_;  // the first one moves the content
};

}  // namespace engine
