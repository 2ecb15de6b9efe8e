/*
 * Keeps one enemy's health as a current value and a total, and mirrors their ratio in its fill
 * bar. The total is drawn once at start, and each hit subtracts a fixed amount before the bar is
 * redrawn. The colour flash is a separate coroutine that leaves health alone, so a caller wanting
 * both must ask for both.
 */
#include "enemies/HealthHandler.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/GlmConvert.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void HealthHandler::InitialisationFunc() {
  // A total of 50 reaches zero on the second hit of 25, a total of 25 on the first.
  enemyTotalHealth = engine::Random::Range(0, 2) == 0 ? 50.0f : 25.0f;
  engine::Log::Write("TOTAL START HEALT : " + std::to_string(static_cast<int>(enemyTotalHealth)));
  enemyCurrentHealth = enemyTotalHealth;
}

void HealthHandler::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Q)) TakeDamage();
}

void HealthHandler::TakeDamage() {
  // Health drops before the bar is looked up, so an enemy without a bar still takes the hit.
  enemyCurrentHealth -= damageAmount;
  if (!enemyHealthBarImage) return;
  const float fill = enemyTotalHealth != 0.0f ? enemyCurrentHealth / enemyTotalHealth : 0.0f;
  enemyHealthBarImage->fillAmount = fill;
  // A bar that hangs over the enemy in the world, outside any canvas, is a mesh: its width
  // shows the fill.
  engine::Transform* bar = enemyHealthBarImage->transform();
  if (bar->gameObject()->GetComponent<engine::MeshRenderer>()) {
    // The negative start value marks the width as unmeasured. It is taken once, before the first
    // shrink; measuring again later would compound the scaling.
    if (barFullWidth < 0.0f) barFullWidth = bar->localScale().x;
    engine::Vector3 scale = bar->localScale();
    scale.x = barFullWidth * std::clamp(fill, 0.0f, 1.0f);
    bar->SetLocalScale(scale);
  }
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
    // Frame time and the wait both count: at 0.02 s frames a pass adds 0.07 s, so 0.25 s takes
    // four passes.
    flashingFor += flashSpeed;
    newColor = newColor == flashColor ? originalColor : flashColor;
  }
  // The loop can stop on either colour, so the start colour is put back last.
  if (enemyColorMat) enemyColorMat->SetColor(engine::ToGlm(enemyStartColor));
}

}  // namespace game
