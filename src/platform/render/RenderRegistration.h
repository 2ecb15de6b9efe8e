#pragma once

namespace engine {

// Registers the render components with the content registry (their fields by name, the enum
// names) and the asset resolvers that let content name materials (Materials::Library()) and
// meshes (primitives and Meshes::Library()). Call once at start-up, before loading content.
void RegisterRenderComponents();

}  // namespace engine
