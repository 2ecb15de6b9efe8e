/*
 * Turns the boss between its first two authored orientations each frame and runs the firing loop
 * that Start launches, a loop the stationary shooter shares. Firing waits for isActive, which
 * ObjectDetector::Wake sets just before it shows the life bar. Firing also pauses while manual
 * control is off or LevelHost::RangedHeld() is true; turning doesn't.
 */
#include "enemies/Boss.h"

#include <algorithm>

#include "enemies/ShotTelegraph.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/AuthoredRefs.h"
#include "session/LevelHost.h"
#include "state/StaticChecks.h"

namespace game {

// The reference parameters are read again after each wait, so they must outlive the coroutine, as
// members of the enemy that runs it do; interval is copied, so later changes to it have no effect.
engine::Coroutine EnemyFiringLoop(const bool& canShot, const bool& isActive, float interval,
                                  const engine::Ref<engine::GameObject>& prefab,
                                  const engine::Ref<engine::GameObject>& muzzle) {
  co_await engine::WaitForSeconds{1.0f};
  while (canShot) {
    if (isActive && StaticChecks::canManualControl && !LevelHost::RangedHeld()) {
      // Each shot is announced by the muzzle's glow; the glow's time is part of the interval.
      float charged = 0.0f;
      co_await TelegraphShot(muzzle, charged);
      if (!isActive || !StaticChecks::canManualControl || LevelHost::RangedHeld()) continue;
      if (engine::GameObject* from = muzzle.get(); from && prefab)
        engine::Instantiate(*prefab, from->transform()->position(), from->transform()->rotation());
      // With an interval of 0.5 and 0.2 seconds of glow this waits 0.3; a glow longer than the
      // interval gives 0.
      co_await engine::WaitForSeconds{std::max(0.0f, interval - charged)};
    }
    co_await engine::NextFrame{};
  }
}

void Boss::Start() {
  bossHealth = kFullHealth;
  if (myAngles.size() < 2)
    engine::Log::Write("Boss \"" + gameObject()->name() +
                       "\": needs two orientations in myAngles, has " +
                       std::to_string(myAngles.size()) + "; it stands still");
  StartCoroutine(AiShotBullets());
}

void Boss::RotateLerpFunc() {
  if (myAngles.size() < 2) return;
  const float k = lerpTime * engine::Time::deltaTime();
  engine::Transform* self = transform();
  self->SetRotation(engine::Quaternion::Slerp(
      self->rotation(), engine::Quaternion::Euler(myAngles[static_cast<size_t>(angleIndex_)]), k));
  t_ = engine::Mathf::Lerp(t_, 1.0f, k);
  // t_ closes its gap to 1 by the same fraction as the turn, so the swap comes with about a tenth
  // of the turn left: roughly 2.3 seconds at lerpTime 1.
  if (t_ > 0.9f) {
    t_ = 0.0f;
    angleIndex_ = angleIndex_ == 0 ? 1 : 0;
  }
}

engine::Coroutine Boss::AiShotBullets() {
  return EnemyFiringLoop(canShot, isActive, fireInterval, enemyBulletPrefab, bulletStartPosRef);
}

void Boss::EnableBossLifeBarFunc() {
  // The bar sits inside the life status panel, which the level start hides as well.
  if (LevelHost* level = LevelHost::Current()) level->ShowLifeStatus(true);
}

void Boss::DisablePathBlockerWallFunc() {
  SetShown(pathBlockerWall, false);
  if (LevelHost* level = LevelHost::Current()) level->ShowLifeStatus(false);
}

}  // namespace game
