#include "player/PlayerController.h"

#include <cstddef>

#include "enemies/SmallEnemyParts.h"
#include "level/GameplayManager.h"
#include "level/LevelsVariables.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "player/NextFightView.h"
#include "player/ThrowController.h"
#include "presentation/UiHelpers.h"
#include "progression/LevelProgressHandler.h"
#include "services/SoundsAndSfxHandler.h"
#include "state/StaticChecks.h"

namespace game {

void PlayerController::Awake() {
  _instance();
}

void PlayerController::Start() {
  isMovingToNextPoint = false;
  currentCheckPointNum = 0;
  // The outfit every small enemy of the level wears.
  SmallEnemyOutfitHandler::canshowTie = engine::Random::Range(0, 2);
  SmallEnemyOutfitHandler::selectedOutfit = engine::Random::Range(0, 3);
  isMiniGameFinished = false;
  canDanceAtLevelEnd = false;
  StaticChecks::canManualControl = false;
  StaticChecks::isLevelFinish = false;
  ResetInputModes();
  playerAutoMoveSpeed = playerStartSpeed;
}

void PlayerController::Update() {
  // The touch and mouse input modes stay unused on every platform: the axe is the only input.
  AutoMoveToNextPointFunc();
}

engine::Animator* PlayerController::CharacterAnimator() const {
  const ThrowController* thrower = gameObject()->GetComponent<ThrowController>();
  if (!thrower) thrower = ThrowController::_instance();
  return thrower ? thrower->animator.get() : nullptr;
}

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

  if (!isMovingToNextPoint) {
    SetAnimatorBool("walking", false);
  } else if (const ThrowController* thrower = ThrowController::_instance();
             !thrower || !thrower->pulling) {
    SetAnimatorBool("aiming", false);
    SetAnimatorBool("walking", true);
    if (canWalkingDelay) {
      StartCoroutine(DelayFunc("PlayerMoveDelay"));
      canWalkingDelay = false;
    }
    if (canStartToMove && target) {
      engine::Transform* self = transform();
      self->SetPosition(engine::Vector3::MoveTowards(self->position(),
                                                     target->transform()->position(),
                                                     playerTravelTime * engine::Time::deltaTime()));
    }
  }

  if (!StaticChecks::isLevelFinish && LevelsVariables::totalEnemyGroupCount == 0) {
    if (target) {
      isMovingToNextPoint = true;
      canWalkingDelay = true;
    }
  } else if (StaticChecks::isLevelFinish) {
    SetAnimatorBool("walking", false);
    if (isMiniGameFinished) {
      SetAnimatorBool("aiming", false);
      if (canDanceAtLevelEnd) {
        SetAnimatorBool("dance" + std::to_string(engine::Random::Range(0, 9)), true);
        canDanceAtLevelEnd = false;
      }
    }
  }
}

engine::Coroutine PlayerController::DelayFunc(std::string purpose) {
  if (purpose == "PlayerMoveDelay") {
    co_await engine::WaitForSeconds{0.5f};
    canStartToMove = true;
  } else if (purpose == "stopboost") {
    playerAutoMoveSpeed = playerBoostSpeed;
    co_await engine::WaitForSeconds{5.0f};
    playerAutoMoveSpeed = playerStartSpeed;
  } else if (purpose == "levelfinish") {
    co_await engine::WaitForSeconds{0.4f};
    StaticChecks::canManualControl = false;
    transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
    if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>())
      renderer->SetEnabled(false);
    if (GameplayManager* manager = GameplayManager::_instance())
      SetShown(manager->playerLifeStatusBarParent, false);
  } else if (purpose == "bulletshotdelay") {
    canShoot = false;
    co_await engine::WaitForSeconds{0.125f};
    canShoot = true;
  } else {
    engine::Log::Write("Purpuse not match, Error here please check");
  }
}

float PlayerController::NextFill(float cap) {
  const float step = (100.0f / static_cast<float>(LevelsVariables::totalCheckPointCount)) / 100.0f;
  const float fill = step + LevelProgressHandler::currentFillAmount;
  return fill < 1.0f ? fill : cap;
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* object = other.gameObject();
  if (object->CompareTag("checkpoint")) {
    engine::Destroy(object);
    isMovingToNextPoint = false;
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
    const engine::Vector3 at = object->transform()->position();
    if (GameplayManager* manager = GameplayManager::_instance()) {
      manager->CreateEfxFunc(at, "coinCollect2d");
      manager->CreateEfxFunc(at, "plus_1_flytext");
    }
    engine::Destroy(object);
  }
  if (object->CompareTag("Finish") && !StaticChecks::isLevelFinish) {
    StaticChecks::isLevelFinish = true;
    engine::Transform* finish = object->transform();
    for (int i = 0; i < finish->childCount(); ++i) {
      engine::GameObject* child = finish->GetChild(i)->gameObject();
      if (child->name() == "Finish_Confetti_Fountain") child->SetActive(true);
    }
    LevelProgressHandler::currentFillAmount = NextFill(0.9f);
    if (GameplayManager* manager = GameplayManager::_instance())
      manager->EnableLevelEndGraphicsFunc();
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
  GameplayManager* manager = GameplayManager::_instance();
  if (!manager) return;
  manager->rewardReachedByNumberX = rewardNumber;
  // The reward sequence runs on this component, so closing the pop-up panel (which stops the
  // level controller's sequences) does not cut it short.
  StartCoroutine(manager->LevelEndRewardResultFunc());
}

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
