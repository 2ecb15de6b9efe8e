#pragma once

#include <string_view>

#include "platform/math/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

struct GUIStyleState {
  Color textColor = Color::white();
};

struct GUIStyle {
  GUIStyleState normal;
  int fontSize = 0;  // pixels; 0 is the default of 14
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
};

// The immediate-mode GUI, usable only inside OnGUI (the UI pass, after the canvases). As in
// immediate-mode GUIs, rectangles are in pixels from the top-left corner of the screen.
class GUI {
 public:
  static constexpr int kDefaultFontSize = 14;
  static void Label(const Rect& position, std::string_view text, const GUIStyle& style = {});
};

}  // namespace engine
