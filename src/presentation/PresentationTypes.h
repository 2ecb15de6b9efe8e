#pragma once

namespace game {

// Registers the camera components (and the Bezier path they follow) with the component
// registry, and their static fields with Statics.
void RegisterPresentationTypes();

}  // namespace game
