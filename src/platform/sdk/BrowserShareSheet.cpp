#include "platform/sdk/BrowserShareSheet.h"

#include <emscripten.h>

#include "platform/core/Log.h"

namespace engine {
namespace {

// clang-format off
EM_JS(bool, CanWebShare, (), {
  return typeof navigator !== 'undefined' && typeof navigator.share === 'function';
});
// clang-format on

// A cancelled sheet rejects with AbortError, which is no failure.
// clang-format off
EM_JS(void, WebShare, (const char* subject, const char* text), {
  navigator.share({title: UTF8ToString(subject), text: UTF8ToString(text)}).catch(function(e) {
    if (e && e.name !== 'AbortError') err('Share failed: ' + e);
  });
});
// clang-format on

// clang-format off
EM_JS(bool, CopyToPageClipboard, (const char* text), {
  if (typeof navigator === 'undefined' || !navigator.clipboard) return false;
  navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
    err('Copy to the clipboard failed: ' + e);
  });
  return true;
});
// clang-format on

}  // namespace

BrowserShareSheet::BrowserShareSheet()
    : copySheet_([](const std::string& text) { return CopyToPageClipboard(text.c_str()); }) {}

void BrowserShareSheet::Show(const ShareRequest& request) {
  if (!CanWebShare()) return copySheet_.Show(request);
  Log::Write("Share: " + request.subject + " | " + request.text);
  WebShare(request.subject.c_str(), request.text.c_str());
}

}  // namespace engine
