#include "app/GameApp.h"

#include <memory>

#include "app/GameSession.h"
#ifdef __EMSCRIPTEN__
#include "app/BrowserFrameLoop.h"
#endif

namespace app {

int RunGame(const Options& options) {
#ifdef __EMSCRIPTEN__
  // In a browser tab the page drives the frames; this returns at once and the run goes on.
  if (BrowserPlays(options)) return PlayInBrowser(options);
#endif
  auto session = std::make_unique<GameSession>(options);
  if (session->Start()) {
    if (session->Windowed()) {
      while (session->WindowFrame()) {
      }
    } else {
      session->RunFixedFrames();
    }
  }
  return session->Finish();
}

}  // namespace app
