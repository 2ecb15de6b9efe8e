/*
 * Opens an offscreen GL context with a device, draws frames into it and hands back pixels for
 * tests to compare.
 */
#include "OffscreenGl.h"

#include <sstream>

#include <epoxy/gl.h>

#include "platform/render/CameraMath.h"

namespace render_test {

OffscreenGl OffscreenGl::Open(glm::ivec2 size, engine::GlApi api) {
  OffscreenGl gl;
  engine::GlContextOptions options;
  options.size = size;
  options.offscreen = true;
  options.vsync = false;
  options.api = api;
  gl.context = engine::GlContext::Create(options, gl.error);
  if (!gl.context) return gl;
  // GL calls need a current context, so the device is created second; the reason for either
  // failure goes into the same error field.
  gl.device = engine::GlGraphicsDevice::Create(gl.error);
  return gl;
}

engine::PixelBuffer OffscreenGl::Draw(const engine::RenderFrame& frame) {
  context->BeginFrame();
  device->Render(frame, context->DrawableSize());
  // Read before Present, since a buffer swap can leave the back buffer undefined.
  engine::PixelBuffer pixels = context->ReadPixels();
  context->Present();
  // glGetError also clears the flag it returns, so this error is not reported again by the next
  // draw.
  const GLenum glError = glGetError();
  EXPECT_EQ(glError, static_cast<GLenum>(GL_NO_ERROR)) << "GL error 0x" << std::hex << glError;
  return pixels;
}

::testing::AssertionResult ColorNear(const glm::vec4& actual, const glm::vec4& expected,
                                     float tolerance) {
  // Alpha is not compared.
  for (int i = 0; i < 3; ++i) {
    if (std::abs(actual[i] - expected[i]) > tolerance) {
      std::ostringstream out;
      out << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not within "
          << tolerance << " of (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
      return ::testing::AssertionFailure() << out.str();
    }
  }
  return ::testing::AssertionSuccess();
}

float ColorDistance(const glm::vec4& a, const glm::vec4& b) {
  return glm::length(glm::vec3(a) - glm::vec3(b));
}

glm::ivec2 PixelOf(const engine::FrameCamera& camera, glm::ivec2 size, const glm::vec3& world) {
  // Conversion to int truncates, so x = 10.9 gives pixel 10.
  return glm::ivec2(glm::vec2(engine::WorldToScreenPoint(camera, size, world)));
}

}  // namespace render_test
