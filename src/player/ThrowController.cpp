#include "player/ThrowController.h"

#include "platform/camera/FreeLookInput.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/FluentTween.h"
#include "platform/tween/Tween.h"
#include "platform/ui/AuthoredRefs.h"
#include "player/EnemyQuery.h"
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

// `ancestor` is `object` or one of its parents (a body and the enemy it belongs to).
// How near the aimed object's middle a flight that turns back has struck it.
constexpr float kStruckWithin = 1.5f;

bool IsSelfOrAncestor(const engine::GameObject* ancestor, const engine::GameObject* object) {
  for (const engine::Transform* t = object->transform(); t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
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
  aimAssist = engine::SettingsStore::Current().GetInt(kAimAssistKey, 1) != 0;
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
    // A throw released on green keeps its green marker until the axe lands: it shows where
    // the throw goes.
    SetAimImageShown(awaitingHit_ && StaticChecks::canManualControl &&
                     !PlayerController::isMovingToNextPoint);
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
    AssistAim();
    // In a ranged fight the finger fires the gun instead; the axe stays in the hand.
    if (engine::Input::GetMouseButtonUp(0) && !LevelHost::FightTakesPointer()) {
      LatchThrow();
      if (engine::Animator* anim = animator.get()) anim->SetTrigger("throw");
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
  // Refused as a whole: neither the aiming flag nor a running tween changes while walking.
  if (walking) return;
  aiming = state;
  if (engine::Animator* anim = animator.get()) anim->SetBool("aiming", state);

  const float alpha = state ? 1.0f : 0.0f;
  if (engine::Image* image = reticle.get();
      image && !(fadeTween_.IsActive() && fadeTarget_ == alpha)) {
    fadeTween_.Kill();
    fadeTarget_ = alpha;
    // The tween's functions hold a Ref and test it, so they do not touch an image that is gone.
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
  // Also skipped when the offset is already reached, so the request repeated every frame starts no
  // new tween at rest.
  if (!(offsetTween_.IsActive() && offsetTarget_ == offset) && cameraOffsetValue_ != offset) {
    offsetTween_.Kill();
    offsetTarget_ = offset;
    // Starts from the current value: turned round at 0.2, the shift runs from 0.2 back to 0
    // without a jump.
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
    const engine::Vector3 from = axe->position();
    const std::optional<engine::Vector3> velocity = SolveThrow(
        from, ThrowTarget(from), ThrowSpeed(), FlightGravity(), engine::Time::fixedDeltaTime());
    if (velocity) {
      body->AddForce(*velocity, engine::ForceMode::VelocityChange);
    } else {
      // Out of reach under gravity: thrown along the view as far as it goes.
      const engine::Camera* camera = engine::Camera::main();
      const engine::Vector3 look = camera ? camera->transform()->forward() : self->forward();
      body->AddForce(look * throwPower + self->up() * 2.0f, engine::ForceMode::Impulse);
    }
  }
  released_.reset();
  ++flights_;
  // The axe turns back by itself once it has flown for as long as its reach takes.
  StartCoroutine(RecallWhenLeftLying(0.0f));
  if (engine::TrailRenderer* trail = trailRenderer.get()) trail->emitting = true;
  if (engine::ParticleSystem* particles = trailParticle.get()) particles->Play();
  SoundsAndSfxHandler::PuckReleaseSFXPlay();
  LevelHost::ShowHint(Hint::Recall);
}

engine::Vector3 ThrowController::LaunchPoint() const {
  const engine::Transform* axe = weapon.get();
  const engine::Vector3 at = axe ? axe->position() : transform()->position();
  // The throw lets the axe go a fifth of a metre to the character's right of the hand.
  return hasWeapon ? at + transform()->right() / 5.0f : at;
}

float ThrowController::ThrowSpeed() const {
  const engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 look = camera ? camera->transform()->forward() : transform()->forward();
  const float mass = weaponRb ? weaponRb->mass() : 1.0f;
  return (look * throwPower + transform()->up() * 2.0f).magnitude() / mass;
}

engine::Vector3 ThrowController::FlightGravity() const {
  const engine::Rigidbody* body = weaponRb.get();
  return body && body->useGravity() ? engine::Physics::gravity() : engine::Vector3{};
}

const ThrowAim* ThrowController::AimThisFrame() {
  if (awaitingHit_ && flightAim_) return &*flightAim_;
  const uint64_t frame = engine::Time::frameCount();
  if (aimFrame_ != frame || !aim_) {
    aimFrame_ = frame;
    aim_ = ThrowAim::Compute(*this);
    // The rig turns the view so that what lies under the marker follows the finger.
    if (engine::FreeLookCamera* rig = Rig(); rig && aim_)
      rig->aimDistance = engine::Vector3::Dot(aim_->point - aim_->ray.origin, aim_->ray.direction);
  }
  return aim_ ? &*aim_ : nullptr;
}

void ThrowController::AssistAim() {
  engine::FreeLookCamera* rig = Rig();
  const engine::Camera* camera = engine::Camera::main();
  if (!aimAssist || !rig || !camera || !engine::FreeLookInput::PointerHeld()) return;
  const float width = static_cast<float>(engine::Screen::width());
  const engine::Vector2 centre{width * 0.5f, engine::Screen::height() * 0.5f};
  float nearest = assistRadius * width;
  std::optional<engine::Vector2> pull;
  engine::Engine::Current()->ForEachGameObject([&](engine::GameObject& object) {
    if ((!EnemyActive(object, EnemyKind::Small) && !EnemyActive(object, EnemyKind::Big)) ||
        !object.activeInHierarchy() || !ThrowAim::IsLiveTarget(object))
      return true;
    engine::Vector3 middle = object.transform()->position();
    for (const engine::Collider* collider : object.GetComponents<engine::Collider>())
      if (collider->enabled() && !collider->isTrigger()) {
        middle = collider->transform()->TransformPoint(collider->center());
        break;
      }
    const engine::Vector3 screen = camera->WorldToScreenPoint(middle);
    if (!(screen.z > 0.0f)) return true;
    const engine::Vector2 off = engine::Vector2{screen.x, screen.y} - centre;
    if (off.magnitude() < nearest) {
      nearest = off.magnitude();
      pull = off;
    }
    return true;
  });
  // The point under the marker moves toward the body: the view turns onto it.
  if (pull) rig->NudgeAimPoint(*pull * -std::min(1.0f, assistPull * engine::Time::deltaTime()));
}

void ThrowController::LatchThrow() {
  const ThrowAim* aim = AimThisFrame();
  ++tally_.throws;
  if (!aim) return;
  released_ = *aim;
  releasedAt_ = engine::Time::time();
  if (const engine::GameObject* object = aim->object.get())
    releasedLocal_ = object->transform()->InverseTransformPoint(aim->point);
  if (aim->green()) {
    flightAim_ = *aim;
    ++tally_.greenThrows;
    awaitedHit_ = aim->object;
    awaitingHit_ = true;
  }
}

// The point the throw is solved to pass: the one latched at the release, carried along with a
// target that moves (a walking enemy, a swinging reward target) and led by its speed over the
// flight, so a throw released on green lands on what was green. Without a release (the clip
// let go on its own), this frame's aim.
engine::Vector3 ThrowController::ThrowTarget(const engine::Vector3& from) const {
  if (!released_) {
    const std::optional<ThrowAim> now = ThrowAim::Compute(*this);
    return now ? now->point : from + transform()->forward() * throwReach;
  }
  const engine::GameObject* object = released_->object.get();
  if (!object || !released_->liveTarget) return released_->point;
  const engine::Vector3 now = object->transform()->TransformPoint(releasedLocal_);
  const float since = engine::Time::time() - releasedAt_;
  const engine::Vector3 drift =
      since > 0.05f ? (now - released_->point) / since : engine::Vector3{};
  engine::Vector3 led = now;
  for (int i = 0; i < 2; ++i)
    led = now + drift * (engine::Vector3::Distance(led, from) / ThrowSpeed());
  return led;
}

void ThrowController::AxeTouched(const engine::GameObject& other) {
  if (!awaitingHit_ || hasWeapon || pulling) return;
  awaitingHit_ = false;
  const engine::GameObject* aimed = awaitedHit_.get();
  if (aimed && (IsSelfOrAncestor(aimed, &other) || IsSelfOrAncestor(&other, aimed)))
    ++tally_.greenHits;
}

// What the axe struck turns it back from inside its own contact, before the axe hears of it (and
// an enemy that falls to the hit has left the physics by then): a flight that turns back right
// at the aimed object counts as its hit.
void ThrowController::FlightTurnedBack() {
  if (!awaitingHit_ || hasWeapon || pulling) return;
  awaitingHit_ = false;
  const engine::GameObject* aimed = awaitedHit_.get();
  const engine::Transform* axe = weapon.get();
  if (!aimed || !axe) return;
  engine::Vector3 centre = aimed->transform()->position();
  if (const auto* collider = aimed->GetComponent<engine::Collider>())
    centre = collider->transform()->TransformPoint(collider->center());
  if (engine::Vector3::Distance(centre, axe->position()) < kStruckWithin) ++tally_.greenHits;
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
  FlightTurnedBack();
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
  awaitingHit_ = false;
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
  // Only the throw it was started for: an earlier throw's wait, still running after that axe
  // came back and flew again, must not turn the new flight back half-way.
  const int flight = flights_;
  co_await engine::WaitForSeconds{1.2f};
  if (hasWeapon || !StaticChecks::canManualControl || flight != flights_) co_return;
  if (PlayerController::isMovingToNextPoint) {
    co_await engine::WaitForSeconds{2.0f};
    if (!PlayerController::isMovingToNextPoint && !hasWeapon && flight == flights_)
      WeaponStartPull();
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
  // The weights add up to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so the curve bends towards p1
  // without reaching it, while t = 0 gives p0 and t = 1 gives p2.
  return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

}  // namespace game
