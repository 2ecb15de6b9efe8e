#include "enemies/MeleeEnemy.h"

#include <algorithm>
#include <vector>

#include "enemies/HealthHandler.h"
#include "enemies/NoticeCue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/GlmConvert.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"
#include "presentation/ThreatCues.h"
#include "session/LevelHost.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

// The attack reads in three beats: the enemy stops and raises its weapon, the blow lands (the
// character flashes red, the camera shakes), and only then does the run end. The blow never
// lands sooner than the warning lead after the enemy's cue came up.
constexpr float kAttackWindUp = 0.4f;
constexpr float kHitBeat = 0.35f;

// The colours of one renderer before the flash. The Ref is held across a wait, and RestoreColours
// skips an entry whose renderer is gone by then.
struct SavedColour {
  engine::Ref<engine::MeshRenderer> renderer;
  glm::vec4 color;
  glm::vec4 emission;
};

// Paints the character red and returns what to paint back, so a revived character is not
// left red.
std::vector<SavedColour> FlashCharacterRed() {
  std::vector<SavedColour> saved;
  PlayerController* player = PlayerController::_instance();
  if (!player) return saved;
  const glm::vec4 red = engine::ToGlm(engine::Color::red());
  for (engine::MeshRenderer* renderer :
       player->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
    engine::Material& material = renderer->material();
    // Both colours must be read before the red is written, or red is what would be restored.
    saved.push_back({engine::Ref<engine::MeshRenderer>(renderer),
                     material.GetColor(engine::Material::kColor),
                     material.GetColor(engine::Material::kEmissionColor)});
    material.SetColor(engine::Material::kColor, red);
    material.SetColor(engine::Material::kEmissionColor, red);
  }
  return saved;
}

void RestoreColours(const std::vector<SavedColour>& saved) {
  for (const SavedColour& entry : saved) {
    engine::MeshRenderer* renderer = entry.renderer.get();
    if (!renderer) continue;
    renderer->material().SetColor(engine::Material::kColor, entry.color);
    renderer->material().SetColor(engine::Material::kEmissionColor, entry.emission);
  }
}

}  // namespace

void MeleeEnemy::InitialisationFunc() {
  attackOnlyOnce = true;
  dieOnlyOnce = true;
  _animator = gameObject()->GetComponent<engine::Animator>();
  noticeCue = engine::Ref<NoticeCue>(gameObject()->GetComponent<NoticeCue>());
  AnimationInitSetFunc();
}

void MeleeEnemy::AnimationInitSetFunc() {
  SetAnim("walk", true);
  SetAnim("gethit", false);
  SetAnim("die", false);
  SetAnim("attack", false);
}

void MeleeEnemy::SetAnim(std::string_view parameter, bool value) {
  if (_animator) _animator->SetBool(parameter, value);
}

void MeleeEnemy::Update() {
  // Alert enemies stand still until play is live; their cue comes up as they start.
  if (isActive && StaticChecks::canManualControl && noticeCue) noticeCue->Notice();
  if (StaticChecks::canManualControl && isActive && !LevelHost::MeleeHeld()) {
    transform()->Translate(engine::Vector3::forward() * (engine::Time::deltaTime() * moveSpeed));
    SetAnim("active", true);
  } else if (!StaticChecks::canManualControl) {
    SetAnim("active", false);
    SetAnim("walk", false);
  }
  engine::GameObject* target = nullptr;
  if (PlayerController* player = PlayerController::_instance()) {
    target = player->gameObject();
  } else if (LevelHost* gm = LevelHost::Current(); gm && gm->OrbitCamera()) {
    target = gm->OrbitCamera()->gameObject();
  }
  if (target) transform()->LookAt(target->transform()->position());
}

void MeleeEnemy::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player") || !attackOnlyOnce) return;
  StaticChecks::canManualControl = false;
  StartCoroutine(AttackSequence());
  attackOnlyOnce = false;
}

void MeleeEnemy::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag("Player") || !StaticChecks::canManualControl) return;
  if (!attackOnlyOnce) {
    TakeOutAfterRevive();
    return;
  }
  if (!dieOnlyOnce) return;
  StartCoroutine(GetHit());
  dieOnlyOnce = false;
}

// Play is live again with the character inside the volume of the enemy that caught it: a
// revive. Its attack spent, the enemy is no longer alert and ignores every axe hit, so a hit
// that it survived (health 50), or none at all (its one hit from inside the volume already
// taken by the axe), would leave it standing at the character for good and its group never
// cleared. Its hit here is therefore its last, whatever health it has left.
void MeleeEnemy::TakeOutAfterRevive() {
  if (takenOut_) return;
  takenOut_ = true;
  dieOnlyOnce = false;
  if (auto* health = gameObject()->GetComponent<HealthHandler>())
    health->enemyCurrentHealth = std::min(health->enemyCurrentHealth, health->damage());
  StartCoroutine(GetHit());
}

engine::Coroutine MeleeEnemy::AttackSequence() {
  isActive = false;
  SetAnim("walk", false);
  SetAnim("gethit", false);
  SetAnim("die", false);
  SetAnim("attack", true);
  // An enemy the character walks into before it noticed anything shows its cue now.
  float windUp = kAttackWindUp;
  if (NoticeCue* cue = noticeCue.get()) {
    cue->Notice();
    windUp = std::max(windUp, cue->RemainingLead());
  }
  co_await engine::WaitForSeconds{windUp};
  ThreatCues::ShowHit("CAUGHT BY AN ENEMY!");
  const std::vector<SavedColour> flashed = FlashCharacterRed();
  if (LevelHost* gm = LevelHost::Current()) gm->ShakeMainCamera();
  co_await engine::WaitForSeconds{kHitBeat};
  RestoreColours(flashed);
  if (noticeCue) noticeCue->Quiet();
  if (LevelHost* gm = LevelHost::Current()) gm->GameOver();
  SetAnim("attack", false);
  SetAnim("active", false);
  co_await engine::WaitForSeconds{1.0f};
  if (ThrowController* axe = ThrowController::_instance()) axe->ResetAxeFunc();
}

// Looks for a renderer on the object itself, then among its children, and paints just the first
// one found. A null object or one without a renderer is left alone.
void PaintDeathYellow(engine::GameObject* skin) {
  if (!skin) return;
  auto* renderer = skin->GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = skin->GetComponentInChildren<engine::MeshRenderer>(true);
  if (!renderer) return;
  const glm::vec4 yellow = engine::ToGlm(engine::Color::yellow());
  renderer->material().SetColor(engine::Material::kEmissionColor, yellow);
  renderer->material().SetColor(engine::Material::kColor, yellow);
}

}  // namespace game
