#pragma once

#include <memory>
#include <string>

#include "platform/render/GlContext.h"
#include "platform/render/GlGraphicsDevice.h"

namespace bench_support {

// An offscreen GL context of the game's portrait size without vsync, and a device drawing
// into it; `device` is null (with `error`) when there is no OpenGL.
struct OffscreenGl {
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  std::unique_ptr<engine::GlContext> context;  // outlives the device
  std::unique_ptr<engine::GlGraphicsDevice> device;
  std::string error;

  OffscreenGl() {
    engine::GlContextOptions options;
    options.size = {kWidth, kHeight};
    options.offscreen = true;
    options.vsync = false;
    context = engine::GlContext::Create(options, error);
    if (context) device = engine::GlGraphicsDevice::Create(error);
  }
  ~OffscreenGl() { device.reset(); }
};

}  // namespace bench_support
