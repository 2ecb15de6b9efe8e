#include "platform/sdk/BrowserUrlOpener.h"

#include <emscripten.h>

#include "platform/core/Log.h"

namespace engine {
namespace {

// window.open with noopener returns null even when the tab opened, so only a thrown error
// (no window at all) counts as failure.
// clang-format off
EM_JS(bool, OpenInNewTab, (const char* url), {
  try {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return true;
  } catch (e) {
    return false;
  }
});
// clang-format on

}  // namespace

bool BrowserUrlOpener::Launch(const std::string& url) {
  if (OpenInNewTab(url.c_str())) return true;
  Log::Write("Cannot open " + url + " in a new tab");
  return false;
}

}  // namespace engine
