#pragma once

#include <memory>

#include "platform/audio/SoundManager.h"
#include "platform/core/EngineSystem.h"

namespace engine {

class Engine;

// The running engine's sound: owns the manager the game plays through and, last in every
// frame, advances it by the frame's real (unscaled) time, so delayed sounds start and end
// callbacks run wherever the engine runs (the app's loops and the tests alike).
class SoundSystem final : public EngineSystem {
 public:
  // A null `manager` makes a silent one on the null back end.
  SoundSystem(Engine& engine, std::unique_ptr<SoundManager> manager);

  SoundManager& manager() { return *manager_; }
  // Swaps in another manager (null: a fresh silent one); the old one is dropped.
  void Replace(std::unique_ptr<SoundManager> manager);

  void EndFrame() override;

  // The running engine's sound system, or null when no engine runs or it has none.
  static SoundSystem* Current();

 private:
  Engine& engine_;
  std::unique_ptr<SoundManager> manager_;
};

}  // namespace engine
