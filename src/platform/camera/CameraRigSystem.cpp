/*
 * Rigs register here once, and each frame every rig that still exists and is active gets UpdateRig
 * with the frame's delta time.
 */
#include "platform/camera/CameraRigSystem.h"

#include <algorithm>
#include <memory>

#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace engine {

CameraRigSystem& CameraRigSystem::Of(Engine& engine) {
  if (auto* system = engine.GetSystem<CameraRigSystem>()) return *system;
  return *engine.AddSystem(std::make_unique<CameraRigSystem>());
}

void CameraRigSystem::Register(FreeLookCamera* rig) {
  if (!rig) return;
  if (std::find(rigs_.begin(), rigs_.end(), rig) == rigs_.end()) rigs_.emplace_back(rig);
}

void CameraRigSystem::LateFrame() {
  // Rigs whose reference has gone empty are dropped first; disabled ones stay listed and are
  // skipped until they are active again.
  std::erase_if(rigs_, [](const Ref<FreeLookCamera>& rig) { return !rig; });
  const float dt = Time::deltaTime();
  for (const Ref<FreeLookCamera>& ref : rigs_)
    if (FreeLookCamera* rig = ref.get(); rig && rig->isActiveAndEnabled()) rig->UpdateRig(dt);
}

}  // namespace engine
