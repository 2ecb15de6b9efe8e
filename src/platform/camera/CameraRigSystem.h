#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace engine {

class Engine;
class FreeLookCamera;

// Places the cameras of the orbit rigs once per frame, after every LateUpdate, so the rigs see
// where their targets ended up that frame.
class CameraRigSystem : public EngineSystem {
 public:
  // The engine's camera system, added the first time it is asked for. Call it at set-up or from
  // a component's Start, Update or LateUpdate (never from inside another system's callback).
  static CameraRigSystem& Of(Engine& engine);

  void Register(FreeLookCamera* rig);
  void LateFrame() override;

 private:
  std::vector<Ref<FreeLookCamera>> rigs_;
};

}  // namespace engine
