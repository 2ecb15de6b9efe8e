#pragma once

namespace engine {

// Makes the orbit rig's components and their settings structs known to the content files
// ("FreeLookCamera", "FreeLookCollider").
void RegisterCameraTypes();

}  // namespace engine
