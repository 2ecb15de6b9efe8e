/*
 * Opens the window or offscreen target, GL context first and then the device that needs it, and
 * returns null with a reason if either fails.
 */
#include "app/Display.h"

#include <SDL.h>

#include "platform/render/GlGraphicsDevice.h"

namespace app {

std::unique_ptr<Display> Display::Open(const Options& options, std::string& error) {
  engine::GlContextOptions gl;
  gl.size = {options.windowWidth, options.windowHeight};
  gl.offscreen = !options.screenshot.empty();
  gl.fullscreen = options.fullscreen;
#ifdef __EMSCRIPTEN__
  gl.api = engine::GlApi::Es30;  // WebGL2
#endif
  // The constructor is private, so make_unique cannot be used here.
  auto display = std::unique_ptr<Display>(new Display());
  display->context_ = engine::GlContext::Create(gl, error);
  if (!display->context_) return nullptr;
  // A window was asked for, so an offscreen context counts as failure.
  if (!gl.offscreen && display->context_->IsOffscreen()) {
    error = "no display was found";
    return nullptr;
  }
  display->device_ = engine::GlGraphicsDevice::Create(error);
  if (!display->device_) return nullptr;
  return display;
}

Display::~Display() {
  device_.reset();  // the device goes while its context is still current
  context_.reset();
}

}  // namespace app
