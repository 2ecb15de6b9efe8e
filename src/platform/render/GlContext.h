#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/GlFramebuffer.h"
#include "platform/render/PixelBuffer.h"

struct SDL_Window;

namespace engine {

enum class GlApi {
  Core33,  // desktop OpenGL 3.3 core profile
  Es30,    // OpenGL ES 3.0, as on phones
};

struct GlContextOptions {
  std::string title = "Brindlow";
  glm::ivec2 size{540, 960};  // window size in screen units (portrait)
  bool resizable = true;
  bool vsync = true;
  // No window on screen: SDL's offscreen video driver (EGL, Mesa's software renderer when
  // there is no GPU) and a framebuffer of `size` pixels to draw into and read back. Also used
  // when SDL_VIDEODRIVER=offscreen is set.
  bool offscreen = false;
  GlApi api = GlApi::Core33;
};

// An SDL2 window with its OpenGL context, current on the thread that created it.
class GlContext {
 public:
  // Null with the reason in `error` when SDL's video, the window or the context cannot be had.
  static std::unique_ptr<GlContext> Create(const GlContextOptions& options, std::string& error);
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  ~GlContext();

  bool IsOffscreen() const { return offscreen_; }
  const char* VideoDriver() const;
  SDL_Window* Window() const { return window_; }

  // The size to render at, in pixels (high-DPI displays have more pixels than screen units).
  glm::ivec2 DrawableSize() const;
  // Makes the context current and binds the target the frame is drawn into.
  void BeginFrame();
  // Shows the frame (swaps buffers; offscreen, flushes the drawing), then waits until the
  // frame before it is finished, so no more than two frames are ever queued.
  void Present();
  // The pixels of the frame drawn since BeginFrame; call before Present.
  PixelBuffer ReadPixels() const;
  // The offscreen target follows this size; a window is resized.
  bool Resize(glm::ivec2 size, std::string& error);

 private:
  GlContext() = default;
  bool Initialise(const GlContextOptions& options, std::string& error);
  void WaitForPreviousFrame();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool offscreen_ = false;
  bool videoStarted_ = false;
  glm::ivec2 offscreenSize_{0};
  std::unique_ptr<GlFramebuffer> framebuffer_;
  void* previousFrame_ = nullptr;  // GLsync of the frame presented last
};

}  // namespace engine
