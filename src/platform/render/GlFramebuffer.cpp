/*
 * Owns a framebuffer with a colour and a depth/stencil renderbuffer, and copies pixels back to
 * memory. Resize builds all three anew and leaves the framebuffer bound when it succeeds; the
 * static ReadPixels takes whatever is bound for reading, so callers bind first.
 */
#include "platform/render/GlFramebuffer.h"

namespace engine {

GlFramebuffer::~GlFramebuffer() {
  Release();
}

void GlFramebuffer::Release() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (color_ != 0) glDeleteRenderbuffers(1, &color_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names mark the object as empty, so Resize, its failure path and the destructor can each
  // call this without deleting a name twice.
  framebuffer_ = color_ = depth_ = 0;
  size_ = {0, 0};
}

bool GlFramebuffer::Resize(glm::ivec2 size, std::string& error) {
  if (size.x <= 0 || size.y <= 0) {
    error = "Framebuffer size " + std::to_string(size.x) + "x" + std::to_string(size.y) +
            " is not positive";
    return false;
  }
  // The size was checked first, so a rejected size leaves the existing target and its contents in
  // place.
  Release();
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    error = "Framebuffer " + std::to_string(size.x) + "x" + std::to_string(size.y) +
            " is incomplete (status " + std::to_string(status) + ")";
    return false;
  }
  size_ = size;
  return true;
}

PixelBuffer GlFramebuffer::ReadPixels(glm::ivec2 size) {
  PixelBuffer pixels(size.x, size.y);
  if (pixels.Empty()) return pixels;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL writes the bottom row first, and with a pack alignment of 1 the rows follow each other
  // without padding.
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.Data());
  return pixels;
}

}  // namespace engine
