#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiMesh.h"

namespace engine {

// One thing the UI drew in a frame, for tests, the bot and headless runs.
struct UiDrawRecord {
  enum class Kind { Image, Text, Label };

  Kind kind = Kind::Image;
  std::string name;    // the object's name (labels: empty)
  Rect rect;           // pixels, origin bottom left: the element's rectangle (labels: their box)
  Color color;         // the graphic's colour times its tint and canvas-group alpha
  std::string text;    // texts and labels
  float fontSize = 0;  // texts and labels: pixels
  // The element's triangles in UiFrame::vertices / indices (indices count from firstVertex).
  size_t firstVertex = 0;
  size_t vertexCount = 0;
  size_t firstIndex = 0;
  size_t indexCount = 0;
};

// Everything the UI drew in the last frame, in drawing order.
struct UiFrame {
  std::vector<UiDrawRecord> records;
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;

  void Clear() {
    records.clear();
    vertices.clear();
    indices.clear();
  }
  // The last record of the object named `name` (the one on top), or null.
  const UiDrawRecord* Find(std::string_view name) const;
  // The bounds of a record's vertices: what it covers on the screen.
  Rect DrawnBounds(const UiDrawRecord& record) const;
};

}  // namespace engine
