/*
 * Raises the noise gains of all three camera rigs, pulses the vibration five times at 0.2 s
 * intervals, then zeroes the gains, all in one coroutine that DoShake starts.
 */
#include "presentation/OrbitCameraShake.h"

#include "platform/core/Log.h"
#include "session/LevelHost.h"

namespace game {

void OrbitCameraShake::Awake() {
  if (!cmFreeCam)
    cmFreeCam =
        engine::Ref<engine::FreeLookCamera>(gameObject()->GetComponent<engine::FreeLookCamera>());
}

void OrbitCameraShake::DoShake() {
  engine::Log::Write("OrbitCameraShake: shake");
  StartCoroutine(Shake());
}

engine::Coroutine OrbitCameraShake::Shake() {
  constexpr int kPulses = 5;
  Noise(amplitudeGain, frequemcyGain);
  for (int i = 0; i < kPulses; ++i) {
    // The level is looked up anew for each pulse; without one, the camera still shakes and only
    // the vibration is skipped.
    if (LevelHost* level = LevelHost::Current()) level->Vibrate(25);
    co_await engine::WaitForSeconds{0.2f};
  }
  // The gains end at zero, not at the values they held before the shake.
  Noise(0.0f, 0.0f);
}

void OrbitCameraShake::Noise(float amplitude, float frequency) {
  engine::FreeLookCamera* rig = cmFreeCam.get();
  if (!rig) return;
  using engine::FreeLookCamera;
  constexpr int kRigs[] = {FreeLookCamera::kTopRig, FreeLookCamera::kMiddleRig,
                           FreeLookCamera::kBottomRig};
  for (int i : kRigs) rig->GetRig(i).noise.amplitudeGain = amplitude;
  for (int i : kRigs) rig->GetRig(i).noise.frequencyGain = frequency;
}

}  // namespace game
