/*
 * Opens an SDL window with an OpenGL context and runs the frame cycle on it, either on screen or
 * into a framebuffer of its own when offscreen. Initialise settles which of the two applies, and
 * drawing, reading back, sizing and presenting then follow that choice. A frame runs from
 * BeginFrame, which binds the target, to Present, which hands it over and then waits on the fence
 * left by the previous Present. Failures come back as false or null with the reason in `error`.
 */
#include "platform/render/GlContext.h"

#include <cstring>

#include <SDL.h>
#include "platform/render/GlHeaders.h"

namespace engine {

// A failed Initialise may leave a window or context behind; the destructor releases whatever was
// made as the pointer goes out of scope.
std::unique_ptr<GlContext> GlContext::Create(const GlContextOptions& options, std::string& error) {
  std::unique_ptr<GlContext> context(new GlContext());
  if (!context->Initialise(options, error)) return nullptr;
  return context;
}

bool GlContext::Initialise(const GlContextOptions& options, std::string& error) {
  if (options.size.x <= 0 || options.size.y <= 0) {
    error = "Window size " + std::to_string(options.size.x) + "x" + std::to_string(options.size.y) +
            " is not positive";
    return false;
  }
  const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  // SDL picks its driver when video starts, so the hint matters only if video is not up yet. It is
  // reset right after the start, whether or not that worked, so a later start is not forced
  // offscreen.
  if (options.offscreen && !videoWasUp) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (options.offscreen && !videoWasUp) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (started != 0) {
    error = std::string("Cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  // SDL counts subsystem starts; this flag makes the destructor give back exactly the one taken
  // here.
  videoStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  // Also true when SDL itself chose the offscreen driver, even if the options did not ask for it.
  offscreen_ = options.offscreen || (driver != nullptr && std::strcmp(driver, "offscreen") == 0);

  // Attributes apply to windows and contexts created afterwards, so they are cleared and set
  // before SDL_CreateWindow.
  SDL_GL_ResetAttributes();
  if (options.api == GlApi::Es30) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  // Offscreen the frames go to a framebuffer of our own (see below): the window's surface is
  // never drawn, so it gets the smallest buffers there are.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, offscreen_ ? 0 : 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, offscreen_ ? 0 : 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, offscreen_ ? 0 : 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (offscreen_) flags |= SDL_WINDOW_HIDDEN;
  glm::ivec2 size = offscreen_ ? glm::ivec2(1, 1) : options.size;
  int position = SDL_WINDOWPOS_CENTERED;
  SDL_DisplayMode desktop;
  if (options.fullscreen && !offscreen_ && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    // Made at the display's size, so the window and what SDL draws into agree even where no
    // window manager carries out the full-screen request.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    size = {desktop.w, desktop.h};
    position = 0;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), position, position, size.x, size.y, flags);
  if (window_ == nullptr) {
    error = std::string("Cannot create the window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error = std::string("Cannot create an OpenGL ") +
            (options.api == GlApi::Es30 ? "ES 3.0" : "3.3 core") + " context (" +
            (driver != nullptr ? driver : "no") + " video driver): " + SDL_GetError();
    return false;
  }
  if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
    error = std::string("Cannot make the OpenGL context current: ") + SDL_GetError();
    return false;
  }
  // Adaptive vsync where the driver has it, else plain; neither is an error offscreen.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);

  if (offscreen_) {
    offscreenSize_ = options.size;
    // Needs the context made current above, since its GL objects are created in it.
    framebuffer_ = std::make_unique<GlFramebuffer>();
    if (!framebuffer_->Resize(offscreenSize_, error)) return false;
  }
  return true;
}

// The context must be current while the fence and framebuffer are deleted, and must go before its
// window. The null checks cover an Initialise that stopped halfway.
GlContext::~GlContext() {
  if (context_ != nullptr) {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    WaitForPreviousFrame();
    framebuffer_.reset();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const char* GlContext::VideoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "none";
}

// Pixels, not window units: on a high-DPI display an 800x600 window may report 1600x1200.
glm::ivec2 GlContext::DrawableSize() const {
  if (offscreen_) return offscreenSize_;
  glm::ivec2 size{0};
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

void GlContext::BeginFrame() {
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  if (framebuffer_) {
    framebuffer_->Bind();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void GlContext::Present() {
  if (offscreen_) {
    glFlush();
  } else {
    SDL_GL_SwapWindow(window_);
  }
#ifndef __EMSCRIPTEN__
  // At most two frames in flight: wait for the one before this. Without it a software
  // rasteriser with no swap throttle (offscreen) queues frames, and their memory, without bound.
  // (The browser paces its frames itself, and WebGL cannot wait on a fence.)
  GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // The new fence is made before this wait. The first Present finds no earlier fence and returns
  // at once; the third makes fence 3, waits for fence 2, then keeps fence 3.
  WaitForPreviousFrame();
  previousFrame_ = fence;
#endif
}

void GlContext::WaitForPreviousFrame() {
  if (previousFrame_ == nullptr) return;
#ifndef __EMSCRIPTEN__
  auto* fence = static_cast<GLsync>(previousFrame_);
  constexpr GLuint64 kOneSecond = 1'000'000'000;
  // A timeout only repeats the wait; any other result, including a failed wait, ends it. The flush
  // bit gets the fence submitted, without which it might never signal.
  while (glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kOneSecond) == GL_TIMEOUT_EXPIRED) {
  }
  glDeleteSync(fence);
#endif
  previousFrame_ = nullptr;
}

PixelBuffer GlContext::ReadPixels() const {
  if (framebuffer_) {
    framebuffer_->Bind();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  return GlFramebuffer::ReadPixels(DrawableSize());
}

bool GlContext::Resize(glm::ivec2 size, std::string& error) {
  if (size.x <= 0 || size.y <= 0) {
    error = "Size " + std::to_string(size.x) + "x" + std::to_string(size.y) + " is not positive";
    return false;
  }
  if (!offscreen_) {
    // Only asks SDL for a new size in window units; DrawableSize queries the resulting pixels.
    SDL_SetWindowSize(window_, size.x, size.y);
    return true;
  }
  if (size == offscreenSize_) return true;
  if (!framebuffer_->Resize(size, error)) return false;
  // Stored only after the framebuffer has resized, so a failure leaves the reported size
  // unchanged.
  offscreenSize_ = size;
  return true;
}

}  // namespace engine
