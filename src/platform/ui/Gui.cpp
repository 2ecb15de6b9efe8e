/*
 * Forwards immediate-mode labels to the current UiSystem and does nothing when there is none.
 */
#include "platform/ui/Gui.h"

#include "platform/ui/UiSystem.h"

namespace engine {

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
  if (UiSystem* ui = UiSystem::Current()) ui->DrawLabel(position, text, style);
}

}  // namespace engine
