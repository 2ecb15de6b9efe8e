#pragma once

namespace game {

// Registers the service components with the component registry, and their static fields with
// Statics.
void RegisterServiceTypes();

}  // namespace game
