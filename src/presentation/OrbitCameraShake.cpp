#include "presentation/OrbitCameraShake.h"

#include "platform/core/Log.h"

namespace game {

void OrbitCameraShake::DoShake() {
  engine::Log::Write("OrbitCameraShake: shake");
}

}  // namespace game
