#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/FramePlan.h"
#include "platform/render/RenderFrame.h"

namespace engine {

// Draws frame descriptions. Every back end plans a frame the same way (FramePlan), so what a
// headless run records is what the GPU run draws.
class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  // The driver's version text (GL_VERSION), or "none" without a GPU.
  virtual std::string VersionText() const = 0;

  // Draws every enabled camera of the frame, lowest depth first, into the current target of
  // `targetSize` pixels.
  void Render(const RenderFrame& frame, glm::ivec2 targetSize) {
    plan_ = FramePlan::Build(frame, targetSize);
    ++framesRendered_;
    Execute(frame, plan_);
  }

  const FramePlan& LastPlan() const { return plan_; }
  std::uint64_t FramesRendered() const { return framesRendered_; }

 protected:
  virtual void Execute(const RenderFrame& frame, const FramePlan& plan) = 0;

 private:
  FramePlan plan_;
  std::uint64_t framesRendered_ = 0;
};

}  // namespace engine
