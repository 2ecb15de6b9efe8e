/*
 * Keeps one shared list of enabled panels, filled by OnEnable and pruned by OnDisable, which
 * AnyOpen scans for one that is really showing.
 */
#include "platform/ui/Panel.h"

#include <algorithm>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

struct EnabledPanels {
  std::vector<Ref<Panel>> list;
};

std::vector<Ref<Panel>>& Enabled() {
  return EngineService<EnabledPanels>().list;
}

bool UnderActiveCanvas(const Panel& panel) {
  // Starts at the panel's own object, so a Canvas on it counts too; a disabled canvas does not end
  // the search upwards.
  for (const Transform* t = panel.transform(); t; t = t->parent())
    for (const Canvas* canvas : t->gameObject()->GetComponents<Canvas>())
      if (canvas->isActiveAndEnabled()) return true;
  return false;
}

}  // namespace

void Panel::OnEnable() {
  Enabled().emplace_back(this);
}

void Panel::OnDisable() {
  // Empty references go as well, so dead entries do not pile up.
  std::erase_if(Enabled(), [this](const Ref<Panel>& p) { return !p || p.get() == this; });
}

bool Panel::AnyOpen() {
  for (const Ref<Panel>& ref : Enabled())
    if (const Panel* panel = ref.get();
        panel && !panel->destroying() && panel->isActiveAndEnabled() && UnderActiveCanvas(*panel))
      return true;
  return false;
}

}  // namespace engine
