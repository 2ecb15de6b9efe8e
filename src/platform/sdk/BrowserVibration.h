#pragma once

#include "platform/sdk/Vibration.h"

namespace engine {

// The phone's motor through navigator.vibrate, where the browser has it (silently nothing
// elsewhere).
class BrowserVibration final : public Vibration {
 public:
  void Vibrate(int milliseconds) override;
  void VibrateStandard() override;
};

}  // namespace engine
