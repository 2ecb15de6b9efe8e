#include "platform/store/BrowserStorage.h"

#include <emscripten.h>

#include <string>

namespace engine {
namespace {

void (*gReady)() = nullptr;

// The page also flushes when it is hidden (Module.brindlowFlushStorage), since a phone may end
// a hidden tab without another word.
// clang-format off
EM_JS(void, MountAndLoad, (const char* path), {
  var folder = UTF8ToString(path);
  if (typeof IDBFS === 'undefined' || typeof indexedDB === 'undefined') {
    _brindlow_storage_ready(0);
    return;
  }
  try { FS.mkdirTree(folder); } catch (e) {}
  FS.mount(IDBFS, {}, folder);
  var state = { busy: false, again: false };
  Module['brindlowFlushStorage'] = function() {
    if (state.busy) { state.again = true; return; }
    state.busy = true;
    FS.syncfs(false, function(error) {
      if (error) err('Saving to IndexedDB failed: ' + error);
      state.busy = false;
      if (state.again) { state.again = false; Module['brindlowFlushStorage'](); }
    });
  };
  FS.syncfs(true, function(error) {
    if (error) err('Loading the saved data from IndexedDB failed: ' + error);
    _brindlow_storage_ready(error ? 0 : 1);
  });
});
// clang-format on

// clang-format off
EM_JS(void, FlushToIndexedDb, (), {
  if (Module['brindlowFlushStorage']) Module['brindlowFlushStorage']();
});
// clang-format on

}  // namespace

void OpenBrowserStorage(const std::filesystem::path& dataDirectory, void (*ready)()) {
  gReady = ready;
  MountAndLoad(dataDirectory.string().c_str());
}

void FlushBrowserStorage() {
  FlushToIndexedDb();
}

}  // namespace engine

// Called by the page's script once the saved files are loaded (`loaded` 0: the store starts
// from nothing, and the log says why on the console).
extern "C" EMSCRIPTEN_KEEPALIVE void brindlow_storage_ready(int loaded) {
  (void)loaded;
  if (void (*ready)() = engine::gReady) {
    engine::gReady = nullptr;
    ready();
  }
}
