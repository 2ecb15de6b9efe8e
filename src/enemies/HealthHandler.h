#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"

namespace game {

// The health of one melee enemy: 25 or 50 drawn at start, 25 off per hit, shown in the
// enemy's fill bar. The death rule belongs to the enemy controllers.
class HealthHandler : public engine::Behaviour {
  ENGINE_COMPONENT(HealthHandler)

  float enemyTotalHealth = 100.0f;
  float enemyCurrentHealth = 100.0f;
  engine::Ref<engine::Image> enemyHealthBarImage;
  std::shared_ptr<engine::Material> enemyColorMat;
  engine::Color enemyStartColor = engine::Color::white();
  engine::Color flashOrHitColor = engine::Color::red();

  void Start() override { InitialisationFunc(); }
  // Debug key Q: every active enemy takes one hit.
  void Update() override;

  void TakeDamage();
  void EnemyHitColorFXFunc();
  engine::Coroutine FlashObject(std::shared_ptr<engine::Material> toFlash,
                                engine::Color originalColor, engine::Color flashColor,
                                float flashTime, float flashSpeed);

  float damage() const { return damageAmount; }

 private:
  void InitialisationFunc();

  float damageAmount = 25.0f;
  float barFullWidth = -1.0f;
};

}  // namespace game
