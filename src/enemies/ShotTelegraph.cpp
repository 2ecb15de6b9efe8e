/*
 * Times the warning before a shot: TelegraphShot finds the glow under the muzzle, starts it and
 * stops it after its charge, while the glow's own Update scales it in between.
 */
#include "enemies/ShotTelegraph.h"

#include <algorithm>
#include <cmath>

#include "enemies/NoticeCue.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

namespace {

constexpr float kFlickerPerSecond = 14.0f;

}  // namespace

void ChargeGlow::Begin() {
  charging_ = true;
  elapsed_ = 0.0f;
  transform()->SetLocalScale(engine::Vector3::zero());
  gameObject()->SetActive(true);
}

void ChargeGlow::End() {
  charging_ = false;
  gameObject()->SetActive(false);
}

void ChargeGlow::Update() {
  if (!charging_) return;
  elapsed_ += engine::Time::deltaTime();
  // A charge of zero or less counts as complete, which avoids dividing by zero.
  const float progress = chargeSeconds > 0.0f ? std::min(1.0f, elapsed_ / chargeSeconds) : 1.0f;
  const float flicker = 1.0f + 0.12f * std::sin(elapsed_ * kFlickerPerSecond * 6.2831853f);
  transform()->SetLocalScale(engine::Vector3::one() * (fullSize * progress * flicker));
}

engine::Coroutine TelegraphShot(engine::Ref<engine::GameObject> muzzle, float& charged) {
  charged = 0.0f;
  engine::GameObject* from = muzzle.get();
  if (!from) co_return;
  ChargeGlow* found = from->GetComponentInChildren<ChargeGlow>(true);
  const engine::Ref<ChargeGlow> glow(found);
  const float charge = found ? found->chargeSeconds : 0.0f;
  if (NoticeCue* cue = NoticeCue::Above(from)) {
    cue->Notice();
    // The glow fits inside the lead: with 1.0 s left and a 0.6 s charge, this waits 0.4 s.
    if (const float wait = cue->RemainingLead() - charge; wait > 0.0f)
      co_await engine::WaitForSeconds{wait};
  }
  if (!glow) co_return;
  glow->Begin();
  co_await engine::WaitForSeconds{charge};
  // Set only once the glow has run, so a missing glow leaves 0; the caller's variable must outlive
  // this coroutine.
  charged = charge;
  if (glow) glow->End();
}

}  // namespace game
