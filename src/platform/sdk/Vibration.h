#pragma once

namespace engine {

// The phone's vibration: a timed pulse (the vibration plug-in) or the platform's standard one.
class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void Vibrate(int milliseconds) = 0;
  virtual void VibrateStandard() = 0;
};

}  // namespace engine
