#include "platform/sdk/BrowserVibration.h"

#include <emscripten.h>

namespace engine {
namespace {

// The length of the platform's standard pulse on phones.
constexpr int kStandardPulseMs = 400;

// clang-format off
EM_JS(void, NavigatorVibrate, (int milliseconds), {
  if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(milliseconds);
});
// clang-format on

}  // namespace

void BrowserVibration::Vibrate(int milliseconds) {
  if (milliseconds > 0) NavigatorVibrate(milliseconds);
}

void BrowserVibration::VibrateStandard() {
  NavigatorVibrate(kStandardPulseMs);
}

}  // namespace engine
