/*
 * Projects the object's position through the main camera and draws the text as a GUI label centred
 * on that point.
 */
#include "platform/ui/Text3D.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Gui.h"

namespace engine {

bool Text3D::ScreenRect(float& x, float& y, float& size) const {
  const Camera* camera = Camera::main();
  if (!camera) return false;
  const Vector3 screen = camera->WorldToScreenPoint(transform()->position());
  if (screen.z <= 0.01f) return false;
  // With the default fields, a depth of 20 gives 64 * 10 / 20 = 32 pixels.
  size = std::clamp(fontSize * referenceDistance / screen.z, 4.0f, 400.0f);
  x = screen.x;
  // Flips y, since GUI rectangles count down from the top.
  y = static_cast<float>(Screen::height()) - screen.y;
  return true;
}

void Text3D::OnGUI() {
  if (text.empty()) return;
  float x = 0, y = 0, size = 0;
  if (!ScreenRect(x, y, size)) return;
  GUIStyle style;
  style.normal.textColor = color;
  style.fontSize = static_cast<int>(size);
  style.alignment = TextAnchor::MiddleCenter;
  // Allows one font size per byte plus one spare.
  const float width = size * static_cast<float>(text.size() + 1);
  GUI::Label(Rect(x - width * 0.5f, y - size, width, size * 2.0f), text, style);
}

}  // namespace engine
