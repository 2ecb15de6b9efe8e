#pragma once

#include <string>

#include <glm/glm.hpp>
#include "platform/render/GlHeaders.h"

#include "platform/render/PixelBuffer.h"

namespace engine {

// An offscreen RGBA8 colour + depth/stencil target. Needs the GL context current.
class GlFramebuffer {
 public:
  GlFramebuffer() = default;
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;
  ~GlFramebuffer();

  // (Re)allocates at the size; false with the reason in `error` when GL refuses.
  bool Resize(glm::ivec2 size, std::string& error);
  glm::ivec2 Size() const { return size_; }
  void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

  // Reads the bound read framebuffer (this one after Bind, or the window's).
  static PixelBuffer ReadPixels(glm::ivec2 size);

 private:
  void Release();
  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace engine
