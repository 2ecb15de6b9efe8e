/*
 * Asks the page's navigator in Emscripten builds and returns true in others; a missing navigator
 * or an undefined onLine counts as online.
 */
#include "platform/sdk/BrowserOnline.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// clang-format off
EM_JS(bool, NavigatorOnLine, (), {
  return typeof navigator === 'undefined' || navigator.onLine !== false;
});
// clang-format on
}  // namespace
#endif

namespace engine {

bool BrowserReportsOnline() {
#ifdef __EMSCRIPTEN__
  return NavigatorOnLine();
#else
  return true;
#endif
}

}  // namespace engine
