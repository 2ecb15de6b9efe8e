// The novice skill of the autoplay bot.

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "app/AutoplayBot.h"
#include "app/AutoplayScene.h"
#include "enemies/Boss.h"
#include "enemies/Projectiles.h"
#include "enemies/RangedEnemies.h"
#include "level/GameplayManager.h"
#include "level/ShootingControl.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"
#include "state/StaticChecks.h"

namespace app {

using namespace autoplay;

// Plays as a new player would: it knows only what is on the screen (a live target in view and
// not hidden behind scenery), moves its hand no sooner than a human reaction after a target
// comes into view, drags no faster than a finger does, speeding up and slowing down, aims at
// the middle of a body with a human's scatter, lifts only while the marker is green, and makes
// no allowance for the axe's flight or a target's motion.

namespace {

constexpr float kNoviceReaction = 0.25f;  // seconds, at the least
constexpr float kNoviceReactionSpread = 0.15f;
constexpr float kNoviceTopSpeed = 1500.0f;      // pixels a second
constexpr float kNoviceAcceleration = 9000.0f;  // pixels a second, each second
constexpr float kNoviceScatter = 0.02f;         // standard deviation, fraction of screen width
constexpr float kNoviceOnTarget = 0.012f;       // of the width: close enough to let go on green
constexpr float kNoviceSteady = 250.0f;         // pixels a second: a hand this slow is steady
constexpr float kNoviceReaim = 2.5f;            // seconds on one aim before looking again
constexpr float kNoviceLookAround = 1.5f;       // seconds with nothing in view before panning
constexpr float kNoviceSweepSpeed = 500.0f;     // pixels a second of the look-around drag
constexpr float kNoviceSweepFor = 1.2f;         // seconds each way

}  // namespace

void AutoplayBot::NoviceEngage(engine::GameObject* target) {
  if (novice_.target.get() == target) return;
  novice_.target = engine::Ref<engine::GameObject>(target);
  novice_.seenFor = 0.0f;
  std::uniform_real_distribution<float> spread(0.0f, kNoviceReactionSpread);
  novice_.reaction = kNoviceReaction + spread(rng_);
  std::normal_distribution<float> scatter(0.0f, kNoviceScatter * engine::Screen::width());
  novice_.error = {scatter(rng_), scatter(rng_)};
}

float AutoplayBot::NoviceDrag(const engine::Vector2& remaining) {
  const float dt = engine::Time::unscaledDeltaTime();
  const float distance = remaining.magnitude();
  engine::Vector2 wanted;
  if (distance > 0.5f) {
    // As fast as the hand can still stop in time, and no faster than its top speed.
    const float speed =
        std::min(kNoviceTopSpeed, std::sqrt(2.0f * kNoviceAcceleration * distance) * 0.8f);
    wanted = remaining / distance * speed;
  }
  const engine::Vector2 change = wanted - novice_.velocity;
  const float most = kNoviceAcceleration * dt;
  novice_.velocity += change.magnitude() > most ? change.normalized() * most : change;
  if (novice_.velocity.magnitude() > kNoviceTopSpeed)
    novice_.velocity = novice_.velocity.normalized() * kNoviceTopSpeed;
  engine::Vector2 step = novice_.velocity * dt;
  if (step.magnitude() > distance) step = remaining;
  pointer_ += step;
  Script()->MoveTo(pointer_);
  return distance - step.magnitude();
}

void AutoplayBot::NoviceThrow(engine::Engine& engine, game::GameplayManager& manager,
                              const engine::Camera& view, const engine::Vector3& body) {
  engine::ScriptedInputBackend& input = *Script();
  const engine::Camera* camera = &view;
  const float dt = engine::Time::unscaledDeltaTime();
  const engine::Vector2 centre = ScreenCentre();

  // The target in view nearest the character: the most pressing one.
  engine::GameObject* target = nullptr;
  float nearest = std::numeric_limits<float>::infinity();
  engine.ForEachGameObject([&](engine::GameObject& object) {
    if (!IsLiveTarget(object)) return true;
    const engine::Vector3 point = AimPoint(object);
    if (!InView(*camera, object, point)) return true;
    const float distance = engine::Vector3::Distance(point, body);
    // Keeps to the one it is on unless another is clearly nearer.
    const float bias = &object == novice_.target.get() ? 2.0f : 0.0f;
    if (distance - bias < nearest) {
      nearest = distance - bias;
      target = &object;
    }
    return true;
  });
  if (!held_) {
    pointer_ = {centre.x, engine::Screen::height() * 0.3f};
    input.Press(pointer_);
    held_ = true;
    novice_.velocity = {};
  }
  if (!target) {
    novice_.target = {};
    novice_.lookingFor += dt;
    if (novice_.lookingFor < kNoviceLookAround) return;
    // Nothing in view for a while: pan the view to look around.
    const float phase = std::fmod(novice_.lookingFor - kNoviceLookAround, 4.0f * kNoviceSweepFor);
    const float direction =
        phase < kNoviceSweepFor || phase >= 3.0f * kNoviceSweepFor ? 1.0f : -1.0f;
    pointer_.x += direction * kNoviceSweepSpeed * dt;
    if (std::fabs(pointer_.x - centre.x) > 0.4f * engine::Screen::width()) {
      input.Release();
      pointer_ = {centre.x, engine::Screen::height() * 0.3f};
      input.Press(pointer_);
    } else {
      input.MoveTo(pointer_);
    }
    return;
  }
  novice_.lookingFor = 0.0f;
  NoviceEngage(target);
  novice_.seenFor += dt;
  if (novice_.seenFor < novice_.reaction) return;
  if (novice_.seenFor > novice_.reaction + kNoviceReaim) {
    // Stuck on an aim that never turns green: look again, with a fresh scatter.
    novice_.target = {};
    return;
  }

  const engine::Vector3 screen = camera->WorldToScreenPoint(AimPoint(*target));
  const engine::Vector2 goal = engine::Vector2{screen.x, screen.y} + novice_.error;
  const float width = static_cast<float>(engine::Screen::width());
  // The finger still has to travel what the target's place is off the centre.
  const float left = NoviceDrag(goal - centre);
  const bool green = manager.axeAimImage && manager.axeAimImage->color == engine::Color::green();
  if (green && left < kNoviceOnTarget * width && novice_.velocity.magnitude() < kNoviceSteady) {
    input.Release();
    held_ = false;
    novice_.velocity = {};
    novice_.target = {};
    sinceRelease_ = 0.0f;
    Progress();
    return;
  }
}

void AutoplayBot::NoviceShoot(engine::Engine& engine, const engine::Vector3& from) {
  const engine::Camera* camera = engine::Camera::main();
  const GunTarget target = GunAim(engine, from, camera);  // what is in view
  if (HoldGun() || !target.object) return;
  NoviceEngage(target.object);
  novice_.seenFor += engine::Time::unscaledDeltaTime();
  if (novice_.seenFor < novice_.reaction) return;
  const engine::Vector3 screen = camera->WorldToScreenPoint(target.aim);
  NoviceDrag(engine::Vector2{screen.x, screen.y} + novice_.error - ScreenCentre());
}

}  // namespace app
