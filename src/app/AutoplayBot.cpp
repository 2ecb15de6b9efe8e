#include "app/AutoplayBot.h"

#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/AutoplayAim.h"
#include "app/LaunchDirector.h"
#include "enemies/EnemyController.h"
#include "enemies/GranadeMeshTrigger.h"
#include "enemies/SmallEnemyController.h"
#include "level/GameplayManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/math/Color.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"
#include "state/StaticChecks.h"

namespace app {
namespace {

constexpr int kGameScene = 1;
// Game seconds without a walk, a throw or a step of the level flow before an attempt is given up.
constexpr float kStallLimit = 60.0f;
// A button that did not react to a tap is tapped again after this long.
constexpr float kRetapAfter = 1.0f;
// Frames the marker must stay green over the target before the bot lets go.
constexpr int kGreenFramesToThrow = 3;
// How close to the screen centre (fraction of the screen height) the target must be to throw.
constexpr float kThrowRadius = 0.15f;
// After a release the throw animation lets the axe go; no new press until then.
constexpr float kThrowSettle = 0.5f;
// An axe out this long without flying back (stuck, or not called back) is recalled by a tap.
constexpr float kRecallAfter = 1.6f;

engine::ScriptedInputBackend* Script() {
  engine::InputSystem* input = engine::InputSystem::Current();
  return input ? input->backendAs<engine::ScriptedInputBackend>() : nullptr;
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

engine::Vector2 ScreenCentre() {
  return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
}

// Where the aim ray should meet a target: the middle of its collider, else its origin.
engine::Vector3 AimPoint(engine::GameObject& object) {
  if (auto* collider = object.GetComponentInChildren<engine::Collider>())
    return collider->transform()->TransformPoint(collider->center());
  return object.transform()->position();
}

// A target the aim marker turns green on: an alert enemy, a live explosive, a reward target.
bool IsLiveTarget(engine::GameObject& object) {
  if (object.CompareTag("enemy")) {
    auto* enemy = object.GetComponent<game::SmallEnemyController>();
    return enemy && enemy->isActive;
  }
  if (object.CompareTag("bigenemy")) {
    auto* enemy = object.GetComponent<game::EnemyController>();
    return enemy && enemy->isActive;
  }
  if (object.CompareTag("pushablecolorful")) {
    auto* trigger = object.GetComponent<game::GranadeMeshTrigger>();
    return trigger && trigger->isActive;
  }
  return object.CompareTag("endreward");
}

// The live target nearest to `from`, as the point to aim at.
std::optional<engine::Vector3> NearestTarget(engine::Engine& engine, engine::Vector3 from) {
  std::optional<engine::Vector3> best;
  float bestDistance = std::numeric_limits<float>::infinity();
  engine.ForEachGameObject([&](engine::GameObject& object) {
    if (!IsLiveTarget(object)) return true;
    const engine::Vector3 point = AimPoint(object);
    const float distance = engine::Vector3::Distance(point, from);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = point;
    }
    return true;
  });
  return best;
}

}  // namespace

void AutoplayBot::StartAttempt(game::GameplayManager& manager) {
  manager_ = engine::Ref<game::GameplayManager>(&manager);
  phase_ = Phase::WaitMenu;
  level_ = game::StaticChecks::currentLevel;
  frames_ = 0;
  phaseTime_ = 0.0f;
  recorded_ = false;
  won_ = false;
  held_ = false;
  greenFrames_ = 0;
  sinceRelease_ = 1e9f;
  axeOutFor_ = 0.0f;
  lastCheckpoint_ = -1;
  sinceTap_ = 1e9f;
  Progress();
}

void AutoplayBot::BeforeFrame(engine::Engine& engine) {
  if (Finished()) return;
  game::GameplayManager* manager = manager_.get();
  if (!manager || !Script()) return;
  switch (phase_) {
    case Phase::WaitMenu:
      if (Shown(manager->mainMenuParent) && !Shown(manager->loadingScreenParent))
        TapButton(engine, "PlayBtnFunc");
      break;
    case Phase::Playing:
      Play(engine, *manager);
      break;
    case Phase::LevelEnd:
      ReleasePointer();
      if (won_)
        TapButton(engine, "NextLevelBtnFunc");
      else
        TapButton(engine, "ReplayBtnFunc");  // shown once the revive offer has run out
      break;
    case Phase::WaitScene:
    case Phase::Done:
      break;
  }
}

void AutoplayBot::AfterFrame(engine::Engine& engine) {
  if (Finished()) return;
  const float dt = engine::Time::unscaledDeltaTime();
  sinceProgress_ += dt;
  sinceTap_ += dt;
  sinceRelease_ += dt;
  phaseTime_ += dt;
  ++frames_;

  const engine::Scene* scene = engine.activeScene();
  if (scene && scene->buildIndex() == kGameScene) {
    game::GameplayManager* current = game::GameplayManager::_instance();
    if (current && current != manager_.get()) {
      // A fresh game scene: the next attempt, or the end of the run once the last one's
      // coins have been banked by the button that reloaded it.
      if (attemptsLeft_ <= 0) {
        phase_ = Phase::Done;
        return;
      }
      StartAttempt(*current);
      return;
    }
  }
  game::GameplayManager* manager = manager_.get();

  switch (phase_) {
    case Phase::WaitMenu:
      if (manager && game::StaticChecks::canManualControl) {
        phase_ = Phase::Playing;
        phaseTime_ = 0.0f;
        Progress();
      }
      break;
    case Phase::Playing:
      if (manager && Shown(manager->levelPassFailMenuParent)) {
        RecordAttempt(manager, Shown(manager->nextLevelBtn));
        phase_ = Phase::LevelEnd;
        phaseTime_ = 0.0f;
        Progress();
      } else if (const game::ThrowController* thrower = game::ThrowController::_instance();
                 thrower && !thrower->hasWeapon && !thrower->pulling) {
        axeOutFor_ += dt;
      } else {
        axeOutFor_ = 0.0f;
      }
      break;
    case Phase::WaitScene:
    case Phase::LevelEnd:
    case Phase::Done:
      break;
  }
  if (sinceProgress_ > kStallLimit) Stall();
}

void AutoplayBot::Play(engine::Engine& engine, game::GameplayManager& manager) {
  engine::ScriptedInputBackend& input = *Script();
  game::PlayerController* player = game::PlayerController::_instance();
  game::ThrowController* thrower = game::ThrowController::_instance();
  if (game::PlayerController::isMovingToNextPoint) Progress();
  if (game::PlayerController::currentCheckPointNum != lastCheckpoint_) {
    lastCheckpoint_ = game::PlayerController::currentCheckPointNum;
    Progress();
  }
  const bool control =
      game::StaticChecks::canManualControl && !game::PlayerController::isMovingToNextPoint;
  engine::Camera* camera = engine::Camera::main();
  if (!control || !thrower || !camera) {
    ReleasePointer();
    return;
  }
  const engine::Vector2 centre = ScreenCentre();
  if (!thrower->hasWeapon) {
    ReleasePointer();
    if (axeOutFor_ > kRecallAfter) {
      input.Tap(centre);  // a press while the axe is out calls it back
      axeOutFor_ = 0.0f;
    }
    return;
  }
  if (sinceRelease_ < kThrowSettle) return;

  const engine::Vector3 from =
      player ? player->transform()->position() : camera->transform()->position();
  const std::optional<engine::Vector3> target = NearestTarget(engine, from);
  if (!target) {
    ReleasePointer();
    return;
  }
  if (!held_) {
    pointer_ = centre;
    input.Press(pointer_);
    held_ = true;
    greenFrames_ = 0;
    return;
  }

  const engine::Vector3 screen = camera->WorldToScreenPoint(*target);
  const float side =
      engine::Vector3::Dot(*target - camera->transform()->position(), camera->transform()->right());
  const bool green = manager.axeAimImage && manager.axeAimImage->color == engine::Color::green();
  const float offset = engine::Vector2::Distance({screen.x, screen.y}, centre);
  const bool onTarget =
      green && screen.z > 0.0f && offset < kThrowRadius * engine::Screen::height();
  greenFrames_ = onTarget ? greenFrames_ + 1 : 0;
  if (greenFrames_ >= kGreenFramesToThrow) {
    input.Release();  // lifting the finger throws
    held_ = false;
    greenFrames_ = 0;
    sinceRelease_ = 0.0f;
    Progress();
    return;
  }
  // Hold still while the marker is green so the view settles on the target.
  if (onTarget) return;
  pointer_ += AimDragStep(screen, centre, side);
  input.MoveTo(pointer_);
}

bool AutoplayBot::TapButton(engine::Engine& engine, const std::string& method) {
  engine::Button* button = LaunchDirector::FindButtonCalling(engine, method);
  if (!button) return false;
  auto* rect = dynamic_cast<engine::RectTransform*>(button->transform());
  if (!rect) return false;
  if (sinceTap_ < kRetapAfter) return true;
  Script()->Tap(rect->PixelRect().center());
  sinceTap_ = 0.0f;
  return true;
}

void AutoplayBot::RecordAttempt(const game::GameplayManager* manager, bool won) {
  if (recorded_) return;
  recorded_ = true;
  won_ = won;
  --attemptsLeft_;
  const nlohmann::ordered_json line = {
      {"level", level_},
      {"result", won ? "won" : "lost"},
      {"multiplier", manager ? manager->rewardReachedByNumberX : 0},
      {"coins", manager ? manager->collectedCoins : 0},
      {"frames", frames_}};
  std::cout << line.dump() << std::endl;
}

void AutoplayBot::Stall() {
  if (!manager_) level_ = game::StaticChecks::currentLevel;  // the game scene never came up
  const char* where = phase_ == Phase::WaitScene  ? "the game scene never loaded"
                      : phase_ == Phase::WaitMenu ? "the main menu never offered play"
                      : phase_ == Phase::LevelEnd ? "the level-end panel offered no button"
                                                  : "no walk and no target to throw at";
  std::cerr << "autoplay: level " << level_ << " made no progress for "
            << static_cast<int>(kStallLimit) << " s (" << where << "); the attempt counts as lost"
            << " and the run stops\n";
  if (!recorded_) RecordAttempt(manager_.get(), false);
  ReleasePointer();
  finished_ = true;
}

void AutoplayBot::ReleasePointer() {
  if (!held_) return;
  if (engine::ScriptedInputBackend* input = Script()) input->Release();
  held_ = false;
  greenFrames_ = 0;
}

}  // namespace app
