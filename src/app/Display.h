#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/render/GlContext.h"
#include "platform/render/GraphicsDevice.h"

namespace app {

// The window (or the offscreen target of a screenshot) with its GL context and device.
class Display {
 public:
  // Null with a one-line reason when no window or context can be had.
  static std::unique_ptr<Display> Open(const Options& options, std::string& error);
  ~Display();

  engine::GlContext& context() { return *context_; }
  engine::GraphicsDevice& device() { return *device_; }
  bool offscreen() const { return context_->IsOffscreen(); }

 private:
  Display() = default;
  std::unique_ptr<engine::GlContext> context_;
  std::unique_ptr<engine::GraphicsDevice> device_;
};

}  // namespace app
