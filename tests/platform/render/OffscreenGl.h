#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "platform/render/GlContext.h"
#include "platform/render/GlGraphicsDevice.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/RenderFrame.h"

namespace render_test {

// An offscreen GL context with the GL device on it; `error` says why when there is none.
struct OffscreenGl {
  std::unique_ptr<engine::GlContext> context;  // declared first: outlives the device
  std::unique_ptr<engine::GlGraphicsDevice> device;
  std::string error;

  static OffscreenGl Open(glm::ivec2 size, engine::GlApi api = engine::GlApi::Core33);
  bool Ready() const { return device != nullptr; }
  // Renders the frame and reads it back; a GL error fails the calling test.
  engine::PixelBuffer Draw(const engine::RenderFrame& frame);
};

// Channel-wise comparison of the RGB parts, with the colours in the message.
::testing::AssertionResult ColorNear(const glm::vec4& actual, const glm::vec4& expected,
                                     float tolerance);
float ColorDistance(const glm::vec4& a, const glm::vec4& b);
glm::ivec2 PixelOf(const engine::FrameCamera& camera, glm::ivec2 size, const glm::vec3& world);

}  // namespace render_test
