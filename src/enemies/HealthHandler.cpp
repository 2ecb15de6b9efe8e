#include "enemies/HealthHandler.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/GlmConvert.h"

namespace game {

void HealthHandler::InitialisationFunc() {
  enemyTotalHealth = engine::Random::Range(0, 2) == 0 ? 50.0f : 25.0f;
  engine::Log::Write("TOTAL START HEALT : " + std::to_string(static_cast<int>(enemyTotalHealth)));
  enemyCurrentHealth = enemyTotalHealth;
}

void HealthHandler::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Q)) TakeDamage();
}

void HealthHandler::TakeDamage() {
  enemyCurrentHealth -= damageAmount;
  if (enemyHealthBarImage)
    enemyHealthBarImage->fillAmount =
        enemyTotalHealth != 0.0f ? enemyCurrentHealth / enemyTotalHealth : 0.0f;
}

void HealthHandler::EnemyHitColorFXFunc() {
  StartCoroutine(FlashObject(enemyColorMat, enemyStartColor, flashOrHitColor, 0.25f, 0.05f));
}

engine::Coroutine HealthHandler::FlashObject(std::shared_ptr<engine::Material> toFlash,
                                             engine::Color originalColor, engine::Color flashColor,
                                             float flashTime, float flashSpeed) {
  float flashingFor = 0.0f;
  engine::Color newColor = flashColor;
  while (flashingFor < flashTime) {
    if (toFlash) toFlash->SetColor(engine::ToGlm(newColor));
    flashingFor += engine::Time::deltaTime();
    co_await engine::WaitForSeconds{flashSpeed};
    flashingFor += flashSpeed;
    newColor = newColor == flashColor ? originalColor : flashColor;
  }
  if (enemyColorMat) enemyColorMat->SetColor(engine::ToGlm(enemyStartColor));
}

}  // namespace game
