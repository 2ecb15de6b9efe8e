/*
 * Walks the character along LevelsVariables::allCheckpoints and reacts to the triggers it touches
 * on the way. Each frame Update moves a raised walk toward the checkpoint at currentCheckPointNum,
 * then raises the next walk if no enemy group is left. OnTriggerEnter closes the loop: a
 * checkpoint ends the walk, advances the index and the progress fill, and the finish line sets
 * StaticChecks::isLevelFinish, after which no walk is raised. Progress and level flags live in
 * statics shared with other classes, so Start has to reset its share before a level's first walk.
 */
#include "player/PlayerController.h"

#include <cstddef>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/AuthoredRefs.h"
#include "player/LevelsVariables.h"
#include "player/NextFightView.h"
#include "player/ThrowController.h"
#include "progression/LevelProgressHandler.h"
#include "services/SoundsAndSfxHandler.h"
#include "session/LevelCycle.h"
#include "session/LevelHost.h"
#include "session/NamedTable.h"
#include "state/StaticChecks.h"

namespace game {

void PlayerController::Awake() {
  _instance();
}

void PlayerController::Start() {
  // Both are static and outlive the component, so without this a new level would open in the
  // middle of a walk or at the last level's checkpoint index.
  isMovingToNextPoint = false;
  currentCheckPointNum = 0;
  // The outfit every small enemy of the level wears.
  EnemyOutfitChoice::canshowTie = engine::Random::Range(0, 2);
  EnemyOutfitChoice::selectedOutfit = engine::Random::Range(0, 3);
  isMiniGameFinished = false;
  canDanceAtLevelEnd = false;
  StaticChecks::canManualControl = false;
  // Re-arms the finish branch of OnTriggerEnter and lets AutoMoveToNextPointFunc raise walks
  // again.
  StaticChecks::isLevelFinish = false;
  ResetInputModes();
  // Replaces whatever the field held before, a value set through the registry included.
  playerAutoMoveSpeed = playerStartSpeed;
}

void PlayerController::Update() {
  // The touch and mouse input modes stay unused on every platform: the axe is the only input.
  AutoMoveToNextPointFunc();
}

// A ThrowController on this same object wins over the shared instance.
engine::Animator* PlayerController::CharacterAnimator() const {
  const ThrowController* thrower = gameObject()->GetComponent<ThrowController>();
  if (!thrower) thrower = ThrowController::_instance();
  return thrower ? thrower->animator.get() : nullptr;
}

// Does nothing without an animator, so callers set bools without checking for one.
void PlayerController::SetAnimatorBool(const std::string& name, bool value) const {
  if (engine::Animator* animator = CharacterAnimator()) animator->SetBool(name, value);
}

// A walk needs a checkpoint to go to. When the index has run past the list (a layout with
// fewer checkpoints than walks, or none at all), no walk is raised and a raised one stays
// where it is: the character stands instead of failing on a missing checkpoint.
void PlayerController::AutoMoveToNextPointFunc() {
  LevelsVariables* level = LevelsVariables::_instance();
  engine::GameObject* target = nullptr;
  if (level && currentCheckPointNum >= 0 &&
      static_cast<std::size_t>(currentCheckPointNum) < level->allCheckpoints.size())
    target = level->allCheckpoints[static_cast<std::size_t>(currentCheckPointNum)].get();

  // A raised walk is skipped while the axe is being pulled back: neither the animator nor the
  // position changes, but the flags stay, so the walk carries on once the pull ends.
  if (!isMovingToNextPoint) {
    SetAnimatorBool("walking", false);
  } else if (const ThrowController* thrower = ThrowController::_instance();
             !thrower || !thrower->pulling) {
    SetAnimatorBool("aiming", false);
    SetAnimatorBool("walking", true);
    if (canWalkingDelay) {
      StartCoroutine(StartMovingAfterPause());
      canWalkingDelay = false;
    }
    // MoveTowards does not overshoot; at a speed of 20 and a frame of 0.02 s the step is at most
    // 0.4 units. The walk is ended by the checkpoint's trigger, not by arriving at its position.
    if (canStartToMove && target) {
      engine::Transform* self = transform();
      self->SetPosition(engine::Vector3::MoveTowards(self->position(),
                                                     target->transform()->position(),
                                                     playerTravelTime * engine::Time::deltaTime()));
    }
  }

  // Comes after the movement step, so a walk raised here first shows on the next call.
  if (!StaticChecks::isLevelFinish && LevelsVariables::totalEnemyGroupCount == 0) {
    if (target) {
      isMovingToNextPoint = true;
      canWalkingDelay = true;
    }
  } else if (StaticChecks::isLevelFinish) {
    // Runs after the walk step, so this false overrides the true that a walk still raised has set
    // in the same call.
    SetAnimatorBool("walking", false);
    if (isMiniGameFinished) {
      SetAnimatorBool("aiming", false);
      if (canDanceAtLevelEnd) {
        SetAnimatorBool("dance" + std::to_string(engine::Random::Range(0, 9)), true);
        // Dropped at once, otherwise another dance bool would be drawn and set each frame.
        canDanceAtLevelEnd = false;
      }
    }
  }
}

engine::Coroutine PlayerController::DelayFunc(std::string purpose) {
  using Job = engine::Coroutine (PlayerController::*)();
  // The 4 is the number of rows, so a new job needs both a row and a larger number.
  static constexpr NamedTable<Job, 4> kJobs{{
      {"PlayerMoveDelay", &PlayerController::StartMovingAfterPause},
      {"stopboost", &PlayerController::BoostForAWhile},
      {"levelfinish", &PlayerController::ShrinkAtLevelFinish},
      {"bulletshotdelay", &PlayerController::ShotCooldown},
  }};
  return RunNamedJob(*this, kJobs, purpose, "PlayerController delayed action");
}

engine::Coroutine PlayerController::StartMovingAfterPause() {
  co_await engine::WaitForSeconds{0.5f};
  canStartToMove = true;
}

engine::Coroutine PlayerController::BoostForAWhile() {
  playerAutoMoveSpeed = playerBoostSpeed;
  co_await engine::WaitForSeconds{5.0f};
  // Goes back to playerStartSpeed, not to the speed found on entry.
  playerAutoMoveSpeed = playerStartSpeed;
}

engine::Coroutine PlayerController::ShrinkAtLevelFinish() {
  co_await engine::WaitForSeconds{0.4f};
  StaticChecks::canManualControl = false;
  transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
  if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>())
    renderer->SetEnabled(false);
  if (LevelHost* level = LevelHost::Current()) level->ShowLifeBar(false);
}

// For a caller that checks canShoot, 0.125 s allows at most eight shots a second.
engine::Coroutine PlayerController::ShotCooldown() {
  canShoot = false;
  co_await engine::WaitForSeconds{0.125f};
  canShoot = true;
}

// The step is one over the checkpoint count. With 4 checkpoints a fill of 0.5 becomes 0.75, and
// 0.75 would become 1, so `cap` is returned instead. A sum below 1 passes unchanged even when it
// is above `cap`: 0.95 stays 0.95 with a cap of 0.9.
float PlayerController::NextFill(float cap) {
  const float step = (100.0f / static_cast<float>(LevelsVariables::totalCheckPointCount)) / 100.0f;
  const float fill = step + LevelProgressHandler::currentFillAmount;
  return fill < 1.0f ? fill : cap;
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* object = other.gameObject();
  if (object->CompareTag("checkpoint")) {
    // The tag tests further down still read `object`, so this relies on it staying readable until
    // the handler returns.
    engine::Destroy(object);
    isMovingToNextPoint = false;
    // Makes the next walk wait for its own start delay.
    canStartToMove = false;
    currentCheckPointNum += 1;
    LevelProgressHandler::currentFillAmount = NextFill(0.99f);
    SetAnimatorBool("aiming", true);
    SetAnimatorBool("walking", false);
    if (ThrowController* thrower = ThrowController::_instance(); thrower && !thrower->hasWeapon)
      thrower->WeaponStartPull();
    FaceNextFight();
  }
  if (object->CompareTag("coin")) {
    SoundsAndSfxHandler::CoinCollectNormalSFXPlay();
    // Read before the coin is destroyed, since both effects are placed there.
    const engine::Vector3 at = object->transform()->position();
    if (LevelHost* level = LevelHost::Current()) {
      level->CreateEffect(at, Effect::CoinCollect2d);
      level->CreateEffect(at, Effect::Plus1FlyText);
    }
    engine::Destroy(object);
  }
  // The finish object is not destroyed and can be entered again; the flag keeps the fill and the
  // reward zone from being applied twice.
  if (object->CompareTag("Finish") && !StaticChecks::isLevelFinish) {
    StaticChecks::isLevelFinish = true;
    engine::Transform* finish = object->transform();
    for (int i = 0; i < finish->childCount(); ++i) {
      engine::GameObject* child = finish->GetChild(i)->gameObject();
      if (child->name() == "Finish_Confetti_Fountain") child->SetActive(true);
    }
    LevelProgressHandler::currentFillAmount = NextFill(0.9f);
    if (LevelHost* level = LevelHost::Current()) level->ShowRewardZone();
    SetAnimatorBool("aiming", true);
    SetAnimatorBool("walking", false);
  }
}

void PlayerController::GameOverAtPlayerSideFunc() {
  StaticChecks::canManualControl = false;
  SetAnimatorBool("die", true);
}

void PlayerController::PlayerReviveSuccessFunc() {
  SetAnimatorBool("die", false);
  StaticChecks::canManualControl = true;
}

void PlayerController::LevelFinishCallFunc(int rewardNumber) {
  StaticChecks::canManualControl = false;
  LevelHost* level = LevelHost::Current();
  if (!level) return;
  // The reward sequence runs on this component, so closing the pop-up panel (which stops the
  // level controller's sequences) does not cut it short.
  StartCoroutine(level->RewardReached(rewardNumber));
}

// The values repeat the initialisers in the header, so a changed default has to be changed in both
// places.
void PlayerController::ResetStatics() {
  isMovingToNextPoint = false;
  currentCheckPointNum = 0;
  playerStartSpeed = 14.0f;
  playerBoostSpeed = 20.0f;
  left = right = up = down = false;
  swipeDirection = Swipe::Up;
  _mainInstance.Reset();
}

}  // namespace game
