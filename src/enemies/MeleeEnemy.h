#pragma once

#include <string>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace game {

// What the big and the small melee enemy share: dormant until a detector wakes them, they
// walk at the character while play is live, face it always, and attack once when it enters
// their trigger volume. Each kind supplies its own "gethit".
class MeleeEnemy : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> _animator;
  // Alert: woken by a detector and fighting. Dormant once the object loads.
  bool isActive = true;

  void Awake() override { isActive = false; }
  void Start() override { InitialisationFunc(); }
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

  void InitialisationFunc();
  void AnimationInitSetFunc();

  // The enemy's one attack and its one hit from the player inside its volume are still to come.
  bool attackAvailable() const { return attackOnlyOnce; }
  bool stayHitAvailable() const { return dieOnlyOnce; }

 protected:
  virtual engine::Coroutine DelayFunc(std::string purpose) = 0;
  engine::Coroutine AttackSequence();
  void SetAnim(std::string_view parameter, bool value);

  float moveSpeed = 1.0f;
  bool dieOnlyOnce = true;
  bool attackOnlyOnce = true;

 private:
  void TakeOutAfterRevive();

  bool takenOut_ = false;
};

// The big enemy's and the ragdoll's death colour.
void PaintDeathYellow(engine::GameObject* skin);

}  // namespace game
