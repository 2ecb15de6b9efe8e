#pragma once

#include <functional>
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/NullGraphicsDevice.h"
#include "platform/render/RenderFrame.h"

namespace engine {

// Draws the scene at the end of every frame: the enabled cameras, the first two shining
// lights, the render settings (ambient, fog, sky), the enabled mesh renderers with a mesh, and
// the particles and trails, through the installed graphics device at the current Screen size.
// The frame's storage is kept from one frame to the next.
class RenderSystem final : public EngineSystem {
 public:
  // Draws with a null device of its own (headless runs and tests).
  RenderSystem();
  // Draws with a device owned elsewhere (the app's GL device, which must outlive this).
  explicit RenderSystem(GraphicsDevice& device);
  explicit RenderSystem(std::unique_ptr<GraphicsDevice> device);
  ~RenderSystem() override;

  GraphicsDevice& device() { return *device_; }
  // The device when it is a null device, else null.
  NullGraphicsDevice* nullDevice() { return dynamic_cast<NullGraphicsDevice*>(device_); }

  // Off: EndFrame draws nothing (the app may then call Render itself).
  bool renderEveryFrame = true;
  // Asked before each frame's drawing: true skips the 3D pass (e.g. while an opaque UI panel
  // covers the whole screen). None set: every frame is drawn.
  std::function<bool()> sceneHidden;
  // Curved primitives whose bounding sphere looks smaller than this many pixels across from
  // the main camera are drawn with their low-detail meshes (the software renderer spends most
  // of a frame on vertices); 0 draws every primitive in full.
  float lowDetailBelowPixels = 80.0f;
  // Below this many pixels across they get the coarsest meshes.
  float tinyDetailBelowPixels = 20.0f;

  void EndFrame() override;
  void SceneUnloading(Scene& scene) override;
  // Describes the scene as it is now, without drawing it.
  const RenderFrame& BuildFrame();
  // Builds the frame and draws it.
  void Render();
  // The frame built last.
  const RenderFrame& frame() const { return frame_; }

 private:
  std::unique_ptr<GraphicsDevice> owned_;
  GraphicsDevice* device_ = nullptr;
  RenderFrame frame_;
  // Hidden frames since the last scene load; negative once the scene has been drawn.
  int hiddenSinceLoad_ = -1;
};

}  // namespace engine
