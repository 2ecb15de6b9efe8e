#pragma once

// The OpenGL entry points. On the desktop libepoxy loads them from the driver and reports which
// API the context speaks; in the browser the context is always WebGL2 (OpenGL ES 3.0), whose
// functions emscripten links directly.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// (after gl3.h, whose types it uses)
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// True on desktop OpenGL, false on OpenGL ES (phones, the browser).
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

// The context's version as major * 10 + minor (33 for 3.3).
inline int GlVersion() {
#ifdef __EMSCRIPTEN__
  return 30;
#else
  return epoxy_gl_version();
#endif
}

}  // namespace engine
