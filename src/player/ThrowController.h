#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/math/Vector3.h"
#include "platform/nav/ThirdPersonCharacter.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Image.h"
#include "player/ThrowAim.h"
#include "player/WeaponScript.h"

namespace game {

// Aiming, throwing and recalling the axe: the game's play input and its one weapon.
class ThrowController : public engine::Behaviour {
  ENGINE_COMPONENT(ThrowController)

  static inline engine::SingleInstance<ThrowController> _mainInstance;
  static ThrowController* _instance() { return _mainInstance.Get(); }

  engine::Ref<engine::Animator> animator;           // the character's own, taken at start
  engine::Ref<engine::ThirdPersonCharacter> input;  // the character's own, taken at start
  engine::Ref<engine::Transform> weapon;            // the axe, a child of `hand` at start
  engine::Ref<engine::Transform> hand;              // where the axe comes back to
  engine::Ref<engine::Transform> curvePoint;        // middle control point of the way back
  float throwPower = 30.0f;
  float cameraZoomOffset = 0.3f;
  // How far a throw flies before it would turn back: a ray that meets nothing nearer aims at
  // the point this far from the hand.
  float throwReach = 30.0f;
  // While the finger is down, an alert enemy whose body's middle is this near the marker (a
  // fraction of the screen width) pulls the aim onto it, closing this fraction of the gap a
  // second. Saved as "aimAssist" (1 on, 0 off).
  bool aimAssist = true;
  float assistRadius = 0.03f;
  float assistPull = 8.0f;
  static constexpr const char* kAimAssistKey = "aimAssist";

  bool walking = true;    // the controller reports movement; aim changes are refused meanwhile
  bool aiming = false;    // the character is in its aiming pose
  bool hasWeapon = true;  // the axe is in the hand
  bool pulling = false;   // the axe is flying back
  float returnTime = 0.0f;
  engine::Vector3 pullPosition;
  engine::Vector3 origLocPos;
  engine::Vector3 origLocRot;

  engine::Ref<engine::Rigidbody> weaponRb;
  engine::Ref<WeaponScript> weaponScript;
  engine::Ref<engine::ParticleSystem> glowParticle;
  engine::Ref<engine::ParticleSystem> catchParticle;
  engine::Ref<engine::ParticleSystem> trailParticle;
  engine::Ref<engine::TrailRenderer> trailRenderer;
  engine::Ref<engine::Image> reticle;
  // The rig whose aim point shifts while aiming; unset, the level controller's rig.
  engine::Ref<engine::FreeLookCamera> virtualCamera;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Aim(bool state, bool changeCamera, float delay);
  void CameraOffset(float offset);
  void WeaponThrow();
  void WeaponStartPull();
  void WeaponCatch();
  void ResetAxeFunc();
  // The delayed actions by name; each is also a sequence of its own.
  engine::Coroutine DelayFunc(std::string purpose, float delaytime);
  // A thrown axe left lying is called back after a while (later while the character walks).
  engine::Coroutine RecallWhenLeftLying(float delaytime);
  engine::Coroutine EndPullAfter(float delaytime);

  static engine::Vector3 GetQuadraticCurvePoint(float t, const engine::Vector3& p0,
                                                const engine::Vector3& p1,
                                                const engine::Vector3& p2);

  // Where the axe leaves the hand, how fast it flies and the pull it flies under.
  engine::Vector3 LaunchPoint() const;
  float ThrowSpeed() const;
  engine::Vector3 FlightGravity() const;
  // This frame's aim (ThrowAim::Current()); while a throw released on green flies, that
  // throw's aim.
  const ThrowAim* AimThisFrame();
  // The flying axe touched `other` (WeaponScript's contacts).
  void AxeTouched(const engine::GameObject& other);

  // Throws of this attempt: all of them, those released while the marker was green, and of
  // those the ones whose axe first struck the object that was under the marker.
  struct Tally {
    int throws = 0;
    int greenThrows = 0;
    int greenHits = 0;
  };
  const Tally& tally() const { return tally_; }

  // The camera aim offset as the tweens last set it.
  float cameraOffsetValue() const { return cameraOffsetValue_; }

 private:
  engine::FreeLookCamera* Rig() const;
  // Puts the axe at its pose in the hand's frame and its body there with it.
  void PlaceAxeInHand();
  void StopFlight();

  // The aim latched when the finger lifted, where the throw is solved to go.
  void LatchThrow();
  void AssistAim();
  void FlightTurnedBack();
  engine::Vector3 ThrowTarget(const engine::Vector3& from) const;

  std::optional<ThrowAim> aim_;
  uint64_t aimFrame_ = 0;
  std::optional<ThrowAim> released_;
  std::optional<ThrowAim> flightAim_;  // a green throw's aim, the marker's until it lands
  engine::Vector3 releasedLocal_;      // the released point in its object's frame
  float releasedAt_ = 0.0f;
  Tally tally_;
  engine::Ref<engine::GameObject> awaitedHit_;  // a green throw's object, until the axe lands
  bool awaitingHit_ = false;
  int flights_ = 0;  // throws so far: the self-recall of one never recalls a later one

  float cameraOffsetValue_ = 0.0f;
  float offsetTarget_ = 0.0f;
  // The rig's own aim points, as the scene gave them: the aim zoom slides them sideways and
  // never replaces them, so the screen centre stays on the scene ahead, clear of the character.
  std::array<engine::Vector3, 3> authoredAim_{};
  engine::Ref<engine::FreeLookCamera> aimOf_;
  float fadeTarget_ = 0.0f;
  engine::TweenHandle offsetTween_;
  engine::TweenHandle fadeTween_;
};

}  // namespace game
