#include "player/ThrowController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/tween/FluentTween.h"
#include "platform/tween/Tween.h"
#include "platform/ui/AuthoredRefs.h"
#include "player/PlayerController.h"
#include "services/SoundsAndSfxHandler.h"
#include "session/LevelHost.h"
#include "session/NamedTable.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

void SetAimImageShown(bool shown) {
  if (LevelHost* level = LevelHost::Current()) level->ShowAimMarker(shown);
}

}  // namespace

void ThrowController::Awake() {
  _instance();
}

void ThrowController::Start() {
  animator = gameObject()->GetComponent<engine::Animator>();
  input = gameObject()->GetComponent<engine::ThirdPersonCharacter>();
  if (engine::Transform* axe = weapon.get()) {
    weaponRb = axe->gameObject()->GetComponent<engine::Rigidbody>();
    weaponScript = axe->gameObject()->GetComponent<WeaponScript>();
    origLocPos = axe->localPosition();
    origLocRot = axe->localEulerAngles();
  }
  fadeTarget_ = 0.0f;
  if (engine::Image* image = reticle.get()) image->color.a = 0.0f;
}

engine::FreeLookCamera* ThrowController::Rig() const {
  if (engine::FreeLookCamera* rig = virtualCamera.get()) return rig;
  const LevelHost* level = LevelHost::Current();
  return level ? level->OrbitCamera() : nullptr;
}

void ThrowController::Update() {
  engine::Transform* self = transform();
  if (aiming) {
    SetAimImageShown(StaticChecks::canManualControl);
    if (PlayerController::isMovingToNextPoint) SetAimImageShown(false);
    if (engine::ThirdPersonCharacter* controller = input.get()) {
      if (const engine::Camera* camera = engine::Camera::main())
        controller->RotateToCamera(camera->transform()->forward());
    }
    if (engine::Transform* axe = weapon.get(); axe && hasWeapon) {
      axe->SetLocalEulerAngles(origLocRot);
      axe->SetLocalPosition(origLocPos);
    }
  } else {
    SetAimImageShown(false);
    engine::Vector3 euler = self->eulerAngles();
    euler.x = engine::Mathf::LerpAngle(euler.x, 0.0f, 0.2f);
    self->SetEulerAngles(euler);
  }

  if (engine::Animator* anim = animator.get())
    anim->SetBool("pulling", pulling && !PlayerController::isMovingToNextPoint);

  // Without a character controller there is no speed to read: the flag keeps its value.
  if (const engine::ThirdPersonCharacter* controller = input.get())
    walking = controller->speed() > 0.0f;

  const bool live = StaticChecks::canManualControl && !PlayerController::isMovingToNextPoint;
  if (engine::Input::GetMouseButtonDown(0) && live) {
    if (hasWeapon)
      Aim(true, true, 0.0f);
    else
      WeaponStartPull();
  }

  if (!live) {
    Aim(false, true, 0.0f);
  } else if (hasWeapon) {
    if (!aiming) Aim(true, true, 0.0f);
    // In a ranged fight the finger fires the gun instead; the axe stays in the hand.
    if (engine::Input::GetMouseButtonUp(0) && !LevelHost::FightTakesPointer()) {
      if (engine::Animator* anim = animator.get()) anim->SetTrigger("throw");
      StartCoroutine(RecallWhenLeftLying(0.0f));
    }
  }

  if (pulling) {
    if (returnTime < 1.0f) {
      if (engine::Transform* axe = weapon.get()) {
        const engine::Vector3 middle = curvePoint ? curvePoint->position() : pullPosition;
        const engine::Vector3 end = hand ? hand->position() : self->position();
        axe->SetPosition(GetQuadraticCurvePoint(returnTime, pullPosition, middle, end));
      }
      returnTime += 2.5f * engine::Time::deltaTime();
    } else {
      WeaponCatch();
    }
  }
}

// The fade and the offset tween head for the state asked for. Asked again for the same state
// while on the way (the resting state is asked for every frame without control), the running
// tweens carry on, so the values settle instead of restarting at their first frame forever.
void ThrowController::Aim(bool state, bool changeCamera, float delay) {
  if (walking) return;
  aiming = state;
  if (engine::Animator* anim = animator.get()) anim->SetBool("aiming", state);

  const float alpha = state ? 1.0f : 0.0f;
  if (engine::Image* image = reticle.get();
      image && !(fadeTween_.IsActive() && fadeTarget_ == alpha)) {
    fadeTween_.Kill();
    fadeTarget_ = alpha;
    engine::Ref<engine::Image> ref(image);
    fadeTween_ = engine::DoFade([ref] { return ref ? ref->color.a : 0.0f; },
                                [ref](float a) {
                                  if (ref) ref->color.a = a;
                                },
                                alpha, 0.2f)
                     .SetLink(image);
  }
  if (!changeCamera) return;

  const float offset = state ? cameraZoomOffset : 0.0f;
  if (!(offsetTween_.IsActive() && offsetTarget_ == offset) && cameraOffsetValue_ != offset) {
    offsetTween_.Kill();
    offsetTarget_ = offset;
    offsetTween_ = engine::DoFloat(cameraOffsetValue_, offset, 0.5f,
                                   [this](float value) { CameraOffset(value); })
                       .SetDelay(delay)
                       .SetLink(this);
  }
  if (engine::ParticleSystem* glow = glowParticle.get()) {
    if (state && !glow->isEmitting()) glow->Play();
    if (!state && glow->isEmitting()) glow->Stop();
  }
}

void ThrowController::CameraOffset(float offset) {
  cameraOffsetValue_ = offset;
  engine::FreeLookCamera* rig = Rig();
  if (!rig) return;
  if (aimOf_.get() != rig) {
    for (int i = engine::FreeLookCamera::kTopRig; i <= engine::FreeLookCamera::kBottomRig; ++i)
      authoredAim_[i] = rig->GetRig(i).composer.trackedObjectOffset;
    aimOf_ = engine::Ref<engine::FreeLookCamera>(rig);
  }
  for (int i = engine::FreeLookCamera::kTopRig; i <= engine::FreeLookCamera::kBottomRig; ++i)
    rig->GetRig(i).composer.trackedObjectOffset = authoredAim_[i] + engine::Vector3{offset, 0, 0};
}

void ThrowController::WeaponThrow() {
  engine::Transform* axe = weapon.get();
  if (!axe || !hasWeapon) return;
  Aim(false, true, 1.0f);
  hasWeapon = false;
  if (WeaponScript* script = weaponScript.get()) script->activated = true;
  engine::Rigidbody* body = weaponRb.get();
  if (body) {
    body->SetIsKinematic(false);
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  }
  engine::Transform* self = transform();
  axe->SetParent(nullptr, true);
  axe->SetEulerAngles({0.0f, self->eulerAngles().y - 90.0f, 0.0f});
  axe->SetPosition(axe->position() + self->right() / 5.0f);
  if (body) {
    body->Teleport(axe->position(), axe->rotation());
    const engine::Camera* camera = engine::Camera::main();
    const engine::Vector3 look = camera ? camera->transform()->forward() : self->forward();
    body->AddForce(look * throwPower + self->up() * 2.0f, engine::ForceMode::Impulse);
  }
  if (engine::TrailRenderer* trail = trailRenderer.get()) trail->emitting = true;
  if (engine::ParticleSystem* particles = trailParticle.get()) particles->Play();
  SoundsAndSfxHandler::PuckReleaseSFXPlay();
  LevelHost::ShowHint(Hint::Recall);
}

// returnTime stays as it is: a second call on the way back (another enemy hit) bends the curve
// from where the axe is now and keeps the arrival time.
void ThrowController::WeaponStartPull() {
  engine::Transform* axe = weapon.get();
  if (!axe) return;
  pullPosition = axe->position();
  if (engine::Rigidbody* body = weaponRb.get()) {
    body->Sleep();
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
    body->SetIsKinematic(true);
  }
  engine::DoRotate(*axe, {-90.0f, -90.0f, 0.0f}, 0.2f).SetEase(engine::EaseType::InOutSine);
  engine::DoBlendableLocalRotateBy(*axe, {90.0f, 0.0f, 0.0f}, 0.5f);
  if (WeaponScript* script = weaponScript.get()) script->activated = true;
  pulling = true;
}

void ThrowController::PlaceAxeInHand() {
  engine::Transform* axe = weapon.get();
  if (!axe) return;
  axe->SetLocalEulerAngles(origLocRot);
  axe->SetLocalPosition(origLocPos);
  if (engine::Rigidbody* body = weaponRb.get()) body->Teleport(axe->position(), axe->rotation());
}

void ThrowController::StopFlight() {
  if (engine::TrailRenderer* trail = trailRenderer.get()) trail->emitting = false;
  if (engine::ParticleSystem* particles = trailParticle.get()) particles->Stop();
}

void ThrowController::WeaponCatch() {
  returnTime = 0.0f;
  if (engine::Transform* axe = weapon.get()) {
    engine::Tween::Kill(*axe->gameObject());
    axe->SetParent(hand.get(), true);
  }
  pulling = false;
  if (WeaponScript* script = weaponScript.get()) script->activated = false;
  PlaceAxeInHand();
  hasWeapon = true;
  if (engine::ParticleSystem* particles = catchParticle.get()) particles->Play();
  StopFlight();
}

void ThrowController::ResetAxeFunc() {
  PlaceAxeInHand();
}

engine::Coroutine ThrowController::DelayFunc(std::string purpose, float delaytime) {
  using Job = engine::Coroutine (ThrowController::*)(float);
  static constexpr NamedTable<Job, 2> kJobs{{
      {"axethrow", &ThrowController::RecallWhenLeftLying},
      {"axecatch", &ThrowController::EndPullAfter},
  }};
  return RunNamedJob(*this, kJobs, purpose, "ThrowController delayed action", delaytime);
}

engine::Coroutine ThrowController::RecallWhenLeftLying(float /*delaytime*/) {
  co_await engine::WaitForSeconds{1.2f};
  if (hasWeapon || !StaticChecks::canManualControl) co_return;
  if (PlayerController::isMovingToNextPoint) {
    co_await engine::WaitForSeconds{2.0f};
    if (!PlayerController::isMovingToNextPoint && !hasWeapon) WeaponStartPull();
  } else {
    WeaponStartPull();
  }
}

engine::Coroutine ThrowController::EndPullAfter(float delaytime) {
  co_await engine::WaitForSeconds{delaytime};
  pulling = false;
}

engine::Vector3 ThrowController::GetQuadraticCurvePoint(float t, const engine::Vector3& p0,
                                                        const engine::Vector3& p1,
                                                        const engine::Vector3& p2) {
  const float u = 1.0f - t;
  return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

}  // namespace game
