#pragma once

#include "platform/render/GraphicsDevice.h"

namespace engine {

// Draws nothing and keeps the last frame it was given (fog, lights, cameras, items,
// particle colours...) next to its plan, for headless runs and tests.
class NullGraphicsDevice final : public GraphicsDevice {
 public:
  std::string VersionText() const override { return "none"; }
  const RenderFrame& LastFrame() const { return lastFrame_; }

 protected:
  void Execute(const RenderFrame& frame, const FramePlan&) override { lastFrame_ = frame; }

 private:
  RenderFrame lastFrame_;
};

}  // namespace engine
