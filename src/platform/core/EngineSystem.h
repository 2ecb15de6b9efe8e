#pragma once

namespace engine {

class Scene;

// An engine-wide service plugged into the frame loop (input, physics, camera rigs, rendering).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Start of the frame, before any component runs: input is sampled here.
  virtual void BeginFrame() {}
  // One fixed step, after every FixedUpdate of the step: physics steps and sends its events.
  virtual void FixedStep(float /*step*/) {}
  // After every LateUpdate: camera rigs place their cameras here.
  virtual void LateFrame() {}
  // End of the frame, after deferred destruction: drawing (OnGUI runs in the UI pass).
  virtual void EndFrame() {}
  // A scene is about to lose all its objects.
  virtual void SceneUnloading(Scene& /*scene*/) {}
};

}  // namespace engine
