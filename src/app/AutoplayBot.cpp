#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/AutoplayAim.h"
#include "app/AutoplayScene.h"
#include "app/LaunchDirector.h"
#include "enemies/Boss.h"
#include "enemies/EnemyController.h"
#include "enemies/GranadeMeshTrigger.h"
#include "enemies/Projectiles.h"
#include "enemies/RangedEnemies.h"
#include "enemies/SmallEnemyController.h"
#include "level/GameplayManager.h"
#include "level/ShootingControl.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/math/Color.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/LevelsVariables.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"
#include "state/StaticChecks.h"

namespace app {
namespace autoplay {

constexpr int kGameScene = 1;
// Game seconds without a walk, a throw or a step of the level flow before an attempt is given up.
constexpr float kStallLimit = 60.0f;
// Game seconds of play after which an attempt is given up even though the bot keeps throwing
// (at a target that never ends the level, say).
constexpr float kAttemptLimit = 600.0f;
// A button that did not react to a tap is tapped again after this long.
constexpr float kRetapAfter = 1.0f;
// Frames the marker must stay green over the target before the bot lets go.
constexpr int kGreenFramesToThrow = 3;
// How close to the screen centre (fraction of the screen height) the target must be to throw.
constexpr float kThrowRadius = 0.15f;
// A moving target (a swinging reward target) is led by where it will be when the axe gets
// there: the throw clip lets go about this long after the release, and the axe then flies at
// about this speed (the throw impulse on its unit mass, no gravity).
constexpr float kReleaseToThrow = 0.25f;
constexpr float kAxeSpeed = 30.0f;
// Metres a second above which a target counts as moving, and frames of tracking before the
// bot trusts its speed.
constexpr float kMovingSpeed = 0.3f;
constexpr int kTrackedFrames = 10;
// How close to the screen centre (fraction of the screen height) the led point must pass.
constexpr float kLeadRadius = 0.02f;
// How far from the centre (fraction of the screen height) the bot starts waiting for it.
constexpr float kAmbushWindow = 0.2f;
constexpr float kSidewaysDragScale = 0.25f;
// A target the view cannot be turned onto (beyond the orbit's reach) is left alone for a while
// after this long without a throw.
constexpr float kUnreachableAfter = 6.0f;
constexpr float kSkipFor = 6.0f;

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

// The solid collider the axe can strike, if the target still has one (an exploded barrel's is
// switched off): the first in the target's active tree, searched depth first, stopping there
// (asked for every target every frame, over enemies with whole ragdolls under them).
engine::Collider* HitCollider(const engine::GameObject& object) {
  if (!object.activeInHierarchy()) return nullptr;
  for (engine::Collider* collider : object.GetComponents<engine::Collider>())
    if (collider->enabled() && !collider->isTrigger()) return collider;
  const engine::Transform* t = object.transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (engine::Collider* found = HitCollider(*t->GetChild(i)->gameObject())) return found;
  return nullptr;
}

// Where the aim ray should meet a target: the middle of its collider.
engine::Vector3 AimPoint(const engine::GameObject& object) {
  const engine::Collider* collider = HitCollider(object);
  return collider ? collider->transform()->TransformPoint(collider->center())
                  : object.transform()->position();
}

// A target the aim marker turns green on: an alert enemy, a live explosive, a reward target,
// with a solid collider left to strike. The cheap checks of tag and state come first: this is
// asked of every object in the scene.
bool IsLiveTarget(const engine::GameObject& object) {
  bool live = false;
  if (object.CompareTag("enemy")) {
    auto* enemy = object.GetComponent<game::SmallEnemyController>();
    live = enemy && enemy->isActive;
  } else if (object.CompareTag("bigenemy")) {
    auto* enemy = object.GetComponent<game::EnemyController>();
    live = enemy && enemy->isActive;
  } else if (object.CompareTag("pushablecolorful")) {
    auto* trigger = object.GetComponent<game::GranadeMeshTrigger>();
    live = trigger && trigger->isActive;
  } else {
    live = object.CompareTag("endreward");
  }
  return live && HitCollider(object);
}

// An enemy projectile whose straight flight passes this close to the character is shot down
// first; one further than this from it is left alone.
constexpr float kDangerRadius = 1.6f;
constexpr float kDangerRange = 18.0f;

// Seconds until an enemy projectile passes the character, or infinity when it will pass wide.
float TimeToHit(const game::EnemyProjectile& shot, const engine::Vector3& body) {
  const engine::Vector3 at = shot.transform()->position();
  const engine::Vector3 velocity = shot.transform()->forward() * shot.Speed();
  engine::Vector3 to = body + engine::Vector3::up() - at;
  const float along = engine::Vector3::Dot(to, velocity.normalized());
  if (along <= 0.0f || to.magnitude() > kDangerRange || shot.Speed() <= 0.0f)
    return std::numeric_limits<float>::infinity();
  const engine::Vector3 closest = at + velocity.normalized() * along;
  if (engine::Vector3::Distance(closest, body + engine::Vector3::up()) > kDangerRadius)
    return std::numeric_limits<float>::infinity();
  return along / shot.Speed();
}

// A ranged enemy the gun can take down: an awake boss or shooter, or a chaser.
bool IsGunTarget(const engine::GameObject& object) {
  if (const auto* boss = object.GetComponent<game::Boss>()) return boss->isActive;
  if (const auto* shooter = object.GetComponent<game::Enemy_Ai_Custom_CK>())
    return shooter->isActive;
  return object.GetComponent<game::Enemy_Ai_Follow_CK>() != nullptr;
}

// The boss is shot in the head, above the line its own shots fly along, so that the stream is
// not spent on shots that would pass the character anyway.
constexpr float kBossHeadHeight = 3.4f;

// Where a shot should meet a ranged enemy: the boss's head, the middle of anything else's body.
engine::Vector3 BodyPoint(const engine::GameObject& object) {
  if (object.GetComponent<game::Boss>())
    return object.transform()->position() + engine::Vector3::up() * kBossHeadHeight;
  for (engine::Collider* collider : object.GetComponents<engine::Collider>())
    if (collider->enabled() && !collider->isTrigger())
      return collider->transform()->TransformPoint(collider->center());
  return object.transform()->position() + engine::Vector3::up();
}

// On the screen, in front of the camera, and not behind scenery along the line of sight.
bool InView(const engine::Camera& camera, const engine::GameObject& object,
            const engine::Vector3& point) {
  const engine::Vector3 screen = camera.WorldToScreenPoint(point);
  if (!(screen.z > 0.0f) || screen.x < 0.0f || screen.y < 0.0f ||
      screen.x > engine::Screen::width() || screen.y > engine::Screen::height())
    return false;
  const engine::Vector3 eye = camera.transform()->position();
  const engine::Vector3 to = point - eye;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(eye, to.normalized(), hit, to.magnitude() - 0.05f,
                                engine::Physics::kAllLayers & ~(1 << 8) & ~(1 << 2),
                                engine::QueryTriggerInteraction::Ignore))
    return true;
  for (const engine::Transform* t = hit.collider->transform(); t; t = t->parent())
    if (t->gameObject() == &object) return true;
  return false;
}

}  // namespace autoplay

using namespace autoplay;

// The live target nearest to `from`, leaving out the one given up on for now.
engine::GameObject* AutoplayBot::NearestTarget(engine::Engine& engine, engine::Vector3 from) const {
  engine::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  const engine::GameObject* skipped = sinceGivenUp_ < kSkipFor ? givenUp_.get() : nullptr;
  engine.ForEachGameObject([&](engine::GameObject& object) {
    if (&object == skipped || !IsLiveTarget(object)) return true;
    const float distance = engine::Vector3::Distance(AimPoint(object), from);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = &object;
    }
    return true;
  });
  return best;
}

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
  tracked_ = {};
  ledFrames_ = 0;
  sinceTap_ = 1e9f;
  gunHeld_ = false;
  novice_.target = {};
  novice_.velocity = {};
  const game::LevelsVariables* layout =
      manager.currentlevelGraphicsObj
          ? manager.currentlevelGraphicsObj->GetComponent<game::LevelsVariables>()
          : nullptr;
  bossLevel_ = layout && layout->isBossLevel;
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
      // A skin won with the level is announced over the panel: take it, then move on.
      if (TapButton(engine, "SelectAutoUnlockedSkinBtnFunc")) break;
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
  sinceGivenUp_ += dt;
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
  if (phase_ == Phase::Playing && phaseTime_ > kAttemptLimit)
    GiveUp("the level did not end after " + std::to_string(static_cast<int>(kAttemptLimit)) +
           " s of play");
  else if (sinceProgress_ > kStallLimit)
    GiveUp("no progress for " + std::to_string(static_cast<int>(kStallLimit)) + " s (" +
           StallReason() + ")");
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
  const bool novice = skill_ == BotSkill::Novice;
  if (!control || !thrower || !camera) {
    ReleasePointer();
    novice_.target = {};
    novice_.velocity = {};
    return;
  }
  const engine::Vector3 body =
      player ? player->transform()->position() : camera->transform()->position();
  const game::ShootingControl* gun = game::ShootingControl::_instance();
  if (gun && gun->fighting()) {
    if (novice)
      NoviceShoot(engine, body);
    else
      Shoot(engine, body);
    return;
  }
  if (gunHeld_) ReleasePointer();  // the fight is over: lift the finger before the axe's turn
  const engine::Vector2 centre = ScreenCentre();
  if (!thrower->hasWeapon) {
    ReleasePointer();
    novice_.velocity = {};
    if (axeOutFor_ > kRecallAfter) {
      input.Tap(centre);  // a press while the axe is out calls it back
      axeOutFor_ = 0.0f;
    }
    return;
  }
  if (sinceRelease_ < kThrowSettle) return;
  if (novice) {
    NoviceThrow(engine, manager, *camera, body);
    return;
  }

  const engine::Vector3& from = body;
  engine::GameObject* target = NearestTarget(engine, from);
  if (!target) {
    ReleasePointer();
    tracked_ = {};
    return;
  }
  const engine::Vector3 point = AimPoint(*target);
  const float dt = engine::Time::unscaledDeltaTime();
  if (tracked_.object.get() == target && dt > 0.0f) {
    tracked_.velocity = (tracked_.velocity + (point - tracked_.last) / dt) * 0.5f;
    ++tracked_.frames;
  } else {
    tracked_ = {engine::Ref<engine::GameObject>(target), point, {}, 0};
  }
  tracked_.last = point;
  if (tracked_.frames * dt > kUnreachableAfter) {
    givenUp_ = tracked_.object;
    sinceGivenUp_ = 0.0f;
    tracked_ = {};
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

  // Only the swinging reward targets need leading: an enemy walking at the character stays
  // under the marker long enough for the green rule.
  const bool moving = target->CompareTag("endreward") && tracked_.frames >= kTrackedFrames &&
                      std::fabs(engine::Vector3::Dot(tracked_.velocity,
                                                     camera->transform()->right())) > kMovingSpeed;
  const float flight = engine::Vector3::Distance(point, from) / kAxeSpeed;
  // The throw lands where the marker points: no allowance for its flight.
  engine::Vector3 aim = point;
  if (moving) aim += tracked_.velocity * (kReleaseToThrow + flight);
  const engine::Vector3 screen = camera->WorldToScreenPoint(aim);
  const float side =
      engine::Vector3::Dot(aim - camera->transform()->position(), camera->transform()->right());
  const float offset = engine::Vector2::Distance({screen.x, screen.y}, centre);
  const float height = static_cast<float>(engine::Screen::height());
  bool throwNow = false;
  bool settle = false;
  bool ambush = false;
  // A reward target is only thrown at once its speed is known: it may swing.
  const bool judging = target->CompareTag("endreward") && tracked_.frames < kTrackedFrames;
  if (judging) {
    ledFrames_ = 0;
  } else if (moving && screen.z > 0.0f) {
    // Chasing a swinging target lags behind it, so the bot waits for the led point instead:
    // it holds the view still sideways while the point comes at the centre and lets go as the
    // point passes it.
    const float toCentre = centre.x - screen.x;
    const bool approaching = (toCentre > 0.0f) == (ledScreenX_ < screen.x) && ledFrames_ > 0;
    const bool crossed = ledFrames_ > 0 && (centre.x - ledScreenX_ > 0.0f) != (toCentre > 0.0f);
    const bool level = std::fabs(screen.y - centre.y) < kLeadRadius * height;
    throwNow = level && (offset < kLeadRadius * height || crossed);
    ambush = approaching && std::fabs(toCentre) < kAmbushWindow * height;
    ledScreenX_ = screen.x;
    ++ledFrames_;
  } else {
    ledFrames_ = 0;
    const bool green = manager.axeAimImage && manager.axeAimImage->color == engine::Color::green();
    settle = green && screen.z > 0.0f && offset < kThrowRadius * height;
    greenFrames_ = settle ? greenFrames_ + 1 : 0;
    throwNow = greenFrames_ >= kGreenFramesToThrow;
  }
  if (throwNow) {
    ledFrames_ = 0;
    tracked_.frames = 0;
    input.Release();  // lifting the finger throws
    held_ = false;
    greenFrames_ = 0;
    sinceRelease_ = 0.0f;
    Progress();
    return;
  }
  // Hold still while the marker is green so the view settles on the target.
  if (settle) return;
  engine::Vector2 step = AimDragStep(screen, centre, side);
  // The view turns by the distance dragged, a quarter turn for half the screen's width: the
  // sideways step is scaled down so the bot closes in on a target without overshooting it.
  step.x *= kSidewaysDragScale;
  if (ambush) step.x = 0.0f;
  pointer_ += step;
  input.MoveTo(pointer_);
}

AutoplayBot::GunTarget AutoplayBot::GunAim(engine::Engine& engine, const engine::Vector3& from,
                                           const engine::Camera* seenBy) const {
  // The projectile that would hit soonest, else the nearest ranged enemy.
  GunTarget best;
  float soonest = std::numeric_limits<float>::infinity();
  float nearest = std::numeric_limits<float>::infinity();
  auto seen = [seenBy](const engine::GameObject& object, const engine::Vector3& point) {
    return !seenBy || InView(*seenBy, object, point);
  };
  engine.ForEachGameObject([&](engine::GameObject& object) {
    if (!object.HasComponentOfAny<game::EnemyProjectile, game::Boss, game::Enemy_Ai_Custom_CK,
                                  game::Enemy_Ai_Follow_CK>())
      return true;  // none of what the gun is for: most objects, told in one pass
    if (const auto* shot = object.GetComponent<game::EnemyProjectile>()) {
      const float t = TimeToHit(*shot, from);
      // A shot that would hit comes nearly head on: aimed at where it is, the gun's stream
      // meets it without a lead.
      const engine::Vector3 at = shot->transform()->position();
      if (t < soonest && seen(object, at)) {
        soonest = t;
        best = {&object, at};
      }
    } else if (soonest == std::numeric_limits<float>::infinity() && IsGunTarget(object)) {
      const engine::Vector3 point = BodyPoint(object);
      const float distance = engine::Vector3::Distance(point, from);
      if (distance < nearest && seen(object, point)) {
        nearest = distance;
        best = {&object, point};
      }
    }
    return true;
  });
  return best;
}

bool AutoplayBot::HoldGun() {
  Progress();  // a fight under way is progress: the boss takes a while
  const engine::Vector2 centre = ScreenCentre();
  const float height = static_cast<float>(engine::Screen::height());
  if (held_ && engine::Vector2::Distance(pointer_, centre) <= kRecentreAfter * height) return false;
  engine::ScriptedInputBackend& input = *Script();
  if (held_) input.Release();
  pointer_ = centre;
  input.Press(pointer_);
  held_ = true;
  gunHeld_ = true;
  novice_.velocity = {};
  return true;
}

void AutoplayBot::Shoot(engine::Engine& engine, const engine::Vector3& from) {
  const GunTarget target = GunAim(engine, from, nullptr);
  if (HoldGun() || !target.object) return;
  engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 screen = camera->WorldToScreenPoint(target.aim);
  const float side = engine::Vector3::Dot(target.aim - camera->transform()->position(),
                                          camera->transform()->right());
  pointer_ += AimDragStep(screen, ScreenCentre(), side);
  Script()->MoveTo(pointer_);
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
  nlohmann::ordered_json line = {{"level", level_},
                                 {"result", won ? "won" : "lost"},
                                 {"multiplier", manager ? manager->rewardReachedByNumberX : 0},
                                 {"coins", manager ? manager->collectedCoins : 0},
                                 {"frames", frames_}};
  if (bossLevel_) line["boss"] = true;
  const game::ThrowController* thrower = game::ThrowController::_instance();
  const game::ThrowController::Tally tally =
      thrower ? thrower->tally() : game::ThrowController::Tally{};
  line["throws"] = tally.throws;
  line["greenThrows"] = tally.greenThrows;
  line["greenHits"] = tally.greenHits;
  std::cout << line.dump() << std::endl;
}

const char* AutoplayBot::StallReason() const {
  switch (phase_) {
    case Phase::WaitScene:
      return "the game scene never loaded";
    case Phase::WaitMenu:
      return "the main menu never offered play";
    case Phase::LevelEnd:
      return "the level-end panel offered no button";
    case Phase::Playing:
    case Phase::Done:
      break;
  }
  return "no walk and no target to throw at";
}

void AutoplayBot::GiveUp(const std::string& why) {
  if (!manager_) level_ = game::StaticChecks::currentLevel;  // the game scene never came up
  std::cerr << "autoplay: level " << level_ << ": " << why
            << "; the attempt counts as lost and the run stops\n";
  if (!recorded_) RecordAttempt(manager_.get(), false);
  ReleasePointer();
  finished_ = true;
}

void AutoplayBot::ReleasePointer() {
  if (!held_) return;
  if (engine::ScriptedInputBackend* input = Script()) input->Release();
  held_ = false;
  gunHeld_ = false;
  greenFrames_ = 0;
}

}  // namespace app
