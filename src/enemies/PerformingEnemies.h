#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace game {

// The hats and tools an idle or dancing enemy wears at `level`: every one is hidden, then from
// level 10 on the level picks one hat (and with some hats a tool) in a fixed rotation, and later
// levels add the extra tool of slot 3. Slots that the lists do not hold are skipped with a log
// line.
void DressPerformerForLevel(const std::vector<engine::Ref<engine::GameObject>>& hats,
                            const std::vector<engine::Ref<engine::GameObject>>& tools, int level);

// An enemy that only performs: it paces between the "left" and "right" markers, collapses when
// a puck strikes it, and dances once after any idle enemy has been struck or once the player has
// lost.
class SmartAiEnemyAnimatorHandler : public engine::Behaviour {
  ENGINE_COMPONENT(SmartAiEnemyAnimatorHandler)

  float initialRotationDirection = 180.0f;
  // Which way DiveRandomAtLevelCompletedFunc dives.
  bool lefthand = false;
  bool righthand = false;
  // The enemy has not yet danced for the enemy-hit flag.
  bool checkAtEnemyHitedFinish = true;
  std::vector<engine::Ref<engine::GameObject>> ai_Hats;
  std::vector<engine::Ref<engine::GameObject>> ai_Tools;
  // The colour its body is painted. The shipped bystanders wear a soft colour so they read as
  // scenery beside the red-tinted enemies that come at the character.
  engine::Color bodyColor{1.0f, 0.0f, 0.0f, 1.0f};

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void InitialisationFunc();
  void AnimationInitSetFunc();
  void StartRandomDance();
  void StartRandomFailure();
  void DiveRandomAtLevelCompletedFunc();
  // "levelFinishCheck", "checkAtLevelEnd" and "confirmfailure"; any other purpose does nothing.
  engine::Coroutine Delay(std::string purpose);

  static int FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX);

  bool canLeftRightTrigger() const { return canLeftRightTrigger_; }
  bool isGameover() const { return isGameover_; }
  const engine::Quaternion& initialRotation() const { return initialRotation_; }

 private:
  void SetAnim(const char* name, bool value);
  void DanceOnce();

  engine::Animator* _animator = nullptr;
  bool canLeftRightTrigger_ = true;
  bool isGameover_ = false;
  engine::Quaternion initialRotation_;
};

// An enemy that dances in place from the moment it appears, in a body colour taken at random
// from the key colours of the progress-bar gradient.
class DancingEnemyAnimatorHandler : public engine::Behaviour {
  ENGINE_COMPONENT(DancingEnemyAnimatorHandler)

  // The dance: 1 to 7 pick "idledance1" to "idledance7"; any other value none.
  static inline int randomAnimNum = 2;
  // The tool slot shown with hat 2, by idle and dancing enemies alike.
  static inline int hammerOrRinge = 0;
  static void ResetStatics() {
    randomAnimNum = 2;
    hammerOrRinge = 0;
  }

  std::vector<engine::Ref<engine::GameObject>> ai_Hats;
  std::vector<engine::Ref<engine::GameObject>> ai_Tools;

  void Awake() override;
  void Start() override;

  void SetAiRandomAnimAndColorFunc();
  void AnimationInitSetFunc();
  void StartRandomDance();

  static int FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX);

 private:
  engine::Animator* _animator = nullptr;
};

}  // namespace game
