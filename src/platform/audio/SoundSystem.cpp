/*
 * Ties a sound manager to an engine's frame; construction and swapping both go through Replace,
 * which puts a silent manager in place of null, so EndFrame can use it unchecked.
 */
#include "platform/audio/SoundSystem.h"

#include <utility>

#include "platform/core/Engine.h"

namespace engine {

SoundSystem::SoundSystem(Engine& engine, std::unique_ptr<SoundManager> manager) : engine_(engine) {
  Replace(std::move(manager));
}

void SoundSystem::Replace(std::unique_ptr<SoundManager> manager) {
  manager_ = manager ? std::move(manager) : std::make_unique<SoundManager>(nullptr);
}

void SoundSystem::EndFrame() {
  manager_->Update(engine_.clock().unscaledDeltaTime);
}

SoundSystem* SoundSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<SoundSystem>() : nullptr;
}

}  // namespace engine
