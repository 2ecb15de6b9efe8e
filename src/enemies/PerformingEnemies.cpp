/*
 * Dresses, paints and animates the enemies that only perform. Both kinds put on hats and tools for
 * the current level, then have their bodies painted, with worn items left out. The idle kind is
 * driven by triggers and by flags in StaticChecks: a struck enemy raises the shared hit flag after
 * a short delay, and each idle enemy's Update() answers it with a dance. The dancing kind picks
 * its dance and colour once at start and needs no further updates.
 */
#include "enemies/PerformingEnemies.h"

#include <array>
#include <functional>

#include "level/GameplayManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "services/SoundsAndSfxHandler.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

constexpr const char* kBodyName = "ai_character_mesh";

// An empty slot is treated like one past the end of the list: it is logged and the enemy simply
// goes without the item.
void Show(const std::vector<engine::Ref<engine::GameObject>>& slots, size_t slot,
          const char* what) {
  if (slot < slots.size() && slots[slot]) {
    slots[slot]->SetActive(true);
    return;
  }
  engine::Log::Write(std::string("performing enemy: no ") + what + " in slot " +
                     std::to_string(slot));
}

bool IsUnder(const engine::Transform* transform,
             const std::vector<engine::Ref<engine::GameObject>>& roots) {
  for (const auto& root : roots)
    if (root && transform->IsChildOf(root->transform())) return true;
  return false;
}

// Colours the body meshes of every direct child named "ai_character_mesh", one colour per
// child; the hats and tools worn on the body keep their own colours.
void PaintBodies(engine::Transform& root, const std::vector<engine::Ref<engine::GameObject>>& hats,
                 const std::vector<engine::Ref<engine::GameObject>>& tools,
                 const std::function<engine::Color()>& colour) {
  for (int i = 0; i < root.childCount(); ++i) {
    engine::GameObject* child = root.GetChild(i)->gameObject();
    if (child->name() != kBodyName) continue;
    // Drawn once per body, outside the mesh loop, so a random colour source cannot give one body
    // several colours.
    const engine::Color paint = colour();
    for (engine::MeshRenderer* mesh : child->GetComponentsInChildren<engine::MeshRenderer>(true)) {
      if (IsUnder(mesh->transform(), hats) || IsUnder(mesh->transform(), tools)) continue;
      mesh->SetColor(paint);
    }
  }
}

}  // namespace

void DressPerformerForLevel(const std::vector<engine::Ref<engine::GameObject>>& hats,
                            const std::vector<engine::Ref<engine::GameObject>>& tools, int level) {
  // Everything is hidden first, so the early returns below leave a bare enemy and dressing again
  // never mixes two looks.
  for (const auto& hat : hats)
    if (hat) hat->SetActive(false);
  for (const auto& tool : tools)
    if (tool) tool->SetActive(false);
  // The empty check also keeps a rotation length of zero out of the call below.
  if (level < 10 || hats.empty()) return;
  const int k =
      GameplayManager::FindSerialwiseNumOfXByRoutineOfX(level, static_cast<int>(hats.size()));
  // For each rotation value: the hat shown, the tool shown with it, and the level from which
  // the tool of slot 3 comes too.
  struct Look {
    int hat;
    int tool;
    int extraToolFrom;
  };
  // Indexed by the rotation value itself; row 0 is a filler that the range check below never lets
  // through. Value 3 at level 18 shows hat 2 and the hammerOrRinge tool; from level 19 the slot 3
  // tool joins them.
  static constexpr std::array<Look, 5> kLooks{{
      {-1, -1, 0},
      {0, -1, 16},
      {1, -1, 16},
      {2, -2, 19},  // -2: the tool chosen by hammerOrRinge
      {3, 2, 21},
  }};
  if (k < 1 || k >= static_cast<int>(kLooks.size())) return;
  const Look& look = kLooks[static_cast<size_t>(k)];
  Show(hats, static_cast<size_t>(look.hat), "hat");
  // A negative hammerOrRinge shows no tool, because -2 fails the second test as well.
  if (look.tool == -2 && DancingEnemyAnimatorHandler::hammerOrRinge >= 0)
    Show(tools, static_cast<size_t>(DancingEnemyAnimatorHandler::hammerOrRinge), "tool");
  else if (look.tool >= 0)
    Show(tools, static_cast<size_t>(look.tool), "tool");
  if (level >= look.extraToolFrom) Show(tools, 3, "tool");
}

// ---- idle enemy ------------------------------------------------------------------------------

int SmartAiEnemyAnimatorHandler::FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX,
                                                                  int routineOfX) {
  return GameplayManager::FindSerialwiseNumOfXByRoutineOfX(serialwiseNumOfX, routineOfX);
}

void SmartAiEnemyAnimatorHandler::Start() {
  DressPerformerForLevel(ai_Hats, ai_Tools, StaticChecks::currentLevel);
  InitialisationFunc();
}

// Puts the enemy back to its pacing state. It also clears the hit flag that all idle enemies
// share, not just this enemy's own fields.
void SmartAiEnemyAnimatorHandler::InitialisationFunc() {
  PaintBodies(*transform(), ai_Hats, ai_Tools, [this] { return bodyColor; });
  _animator = gameObject()->GetComponent<engine::Animator>();
  AnimationInitSetFunc();
  canLeftRightTrigger_ = true;
  lefthand = false;
  righthand = false;
  StaticChecks::enemyHitted = false;
  isGameover_ = false;
  checkAtEnemyHitedFinish = true;
  engine::Vector3 euler = transform()->eulerAngles();
  // Only the yaw is replaced; pitch and roll stay as placed in the scene.
  euler.y = initialRotationDirection;
  initialRotation_ = engine::Quaternion::Euler(euler);
}

void SmartAiEnemyAnimatorHandler::SetAnim(const char* name, bool value) {
  if (_animator) _animator->SetBool(name, value);
}

// Leaves "left" on as the resting state, so callers that want another pose must switch it off
// afterwards.
void SmartAiEnemyAnimatorHandler::AnimationInitSetFunc() {
  SetAnim("left", true);
  for (const char* name : {"right", "dead", "diveright", "diveleft", "talk", "dance1", "dance2",
                           "dance3", "dance4", "fail1", "fail2"})
    SetAnim(name, false);
}

// Locks out the pacing markers, which would otherwise turn "left" or "right" back on during the
// dance. The delayed step turns the enemy back to its starting rotation after 1.5 s.
void SmartAiEnemyAnimatorHandler::DanceOnce() {
  canLeftRightTrigger_ = false;
  StartRandomDance();
  StartCoroutine(Delay("checkAtLevelEnd"));
}

void SmartAiEnemyAnimatorHandler::Update() {
  // The shared flag stays up, so the enemy's own flag is what limits this to one dance. The struck
  // enemy passes the test too.
  if (StaticChecks::enemyHitted && checkAtEnemyHitedFinish) {
    DanceOnce();
    checkAtEnemyHitedFinish = false;
  }
  // A cleared canCheckForGameOver counts as the loss, unless an enemy hit is already flagged, in
  // which case the branch above does the dancing.
  if (!StaticChecks::canCheckForGameOver && !StaticChecks::enemyHitted && !isGameover_) {
    DanceOnce();
    isGameover_ = true;
  }
}

void SmartAiEnemyAnimatorHandler::StartRandomDance() {
  static constexpr std::array<const char*, 4> kDances{"dance1", "dance2", "dance3", "dance4"};
  AnimationInitSetFunc();
  SetAnim("left", false);
  SetAnim("talk", true);
  // The upper bound must be exclusive here: the array holds indices 0 to 3.
  SetAnim(kDances[static_cast<size_t>(engine::Random::Range(0, 4))], true);
}

void SmartAiEnemyAnimatorHandler::StartRandomFailure() {
  AnimationInitSetFunc();
  SetAnim("left", false);
  SetAnim("talk", true);
  SetAnim(engine::Random::Range(0, 2) == 0 ? "fail1" : "fail2", true);
}

void SmartAiEnemyAnimatorHandler::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* object = other.gameObject();
  // Each marker sends the enemy the other way: touching "right" starts "left", and the reverse.
  // The rotation is reset at each turn, so drift does not build up.
  if (object->CompareTag("right")) {
    if (!canLeftRightTrigger_) return;
    SetAnim("right", false);
    SetAnim("left", true);
    transform()->SetRotation(initialRotation_);
  } else if (object->CompareTag("left")) {
    if (!canLeftRightTrigger_) return;
    SetAnim("left", false);
    SetAnim("right", true);
    transform()->SetRotation(initialRotation_);
  } else if (object->CompareTag("puck")) {
    if (engine::Random::Range(0, 2) == 1)
      SoundsAndSfxHandler::JabaihitSFXPlay();
    else
      SoundsAndSfxHandler::FunnySlipSFXPlay();
    // From here the markers are ignored, so the collapse is not overridden by a pacing animation.
    canLeftRightTrigger_ = false;
    SetAnim("left", false);
    SetAnim("right", false);
    SetAnim("dead", true);
    StartCoroutine(Delay("levelFinishCheck"));
  }
}

// Dives by whichever hand flags are set; with neither set there is no dive, yet the failure
// animation still follows. Both delays start together: the dive is cleared at 0.5 s and the
// failure begins at 1 s.
void SmartAiEnemyAnimatorHandler::DiveRandomAtLevelCompletedFunc() {
  AnimationInitSetFunc();
  SetAnim("left", false);
  if (righthand) SetAnim("diveright", true);
  if (lefthand) SetAnim("diveleft", true);
  canLeftRightTrigger_ = false;
  StartCoroutine(Delay("levelFinishCheck"));
  StartCoroutine(Delay("confirmfailure"));
}

// `purpose` is taken by value so the text lives in the coroutine's own frame, whatever the caller
// does with its string.
engine::Coroutine SmartAiEnemyAnimatorHandler::Delay(std::string purpose) {
  if (purpose == "levelFinishCheck") {
    co_await engine::WaitForSeconds{0.5f};
    SetAnim("dead", false);
    SetAnim("diveright", false);
    SetAnim("diveleft", false);
    // Read after the wait, so a goal completed during that half second still keeps the other
    // enemies from dancing.
    if (!StaticChecks::isGoalCompleted) StaticChecks::enemyHitted = true;
  } else if (purpose == "checkAtLevelEnd") {
    co_await engine::WaitForSeconds{1.5f};
    transform()->SetRotation(initialRotation_);
  } else if (purpose == "confirmfailure") {
    co_await engine::WaitForSeconds{1.0f};
    StartRandomFailure();
  }
}

// ---- dancing enemy ---------------------------------------------------------------------------

int DancingEnemyAnimatorHandler::FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX,
                                                                  int routineOfX) {
  return GameplayManager::FindSerialwiseNumOfXByRoutineOfX(serialwiseNumOfX, routineOfX);
}

// The animator is fetched before Start(), which already sets dance parameters on it.
void DancingEnemyAnimatorHandler::Awake() {
  _animator = gameObject()->GetComponent<engine::Animator>();
}

void DancingEnemyAnimatorHandler::Start() {
  DressPerformerForLevel(ai_Hats, ai_Tools, StaticChecks::currentLevel);
  SetAiRandomAnimAndColorFunc();
}

void DancingEnemyAnimatorHandler::AnimationInitSetFunc() {
  if (!_animator) return;
  for (const char* name : {"idledance1", "idledance2", "idledance3", "idledance4", "idledance5",
                           "idledance6", "idledance7", "fallback1", "fallback2"})
    _animator->SetBool(name, false);
}

void DancingEnemyAnimatorHandler::StartRandomDance() {
  AnimationInitSetFunc();
  // The number becomes part of the parameter name: 2 turns on "idledance2". Outside 1 to 7 all
  // dances stay off.
  if (_animator && randomAnimNum >= 1 && randomAnimNum <= 7)
    _animator->SetBool("idledance" + std::to_string(randomAnimNum), true);
}

void DancingEnemyAnimatorHandler::SetAiRandomAnimAndColorFunc() {
  StartRandomDance();
  const GameplayManager* manager = GameplayManager::_instance();
  // The dance has already begun by now, so without colours the enemy still performs and just keeps
  // its existing paint.
  if (!manager || manager->progressBarColorGradient.colorKeys().empty()) {
    engine::Log::Write("DancingEnemyAnimatorHandler: no progress-bar colours to dress in");
    return;
  }
  const auto& keys = manager->progressBarColorGradient.colorKeys();
  // Capturing `keys` by reference is fine because PaintBodies calls the function before it returns
  // and does not keep it. Each body draws its own key, so two bodies may match.
  PaintBodies(*transform(), ai_Hats, ai_Tools, [&keys] {
    return keys[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(keys.size())))].color;
  });
}

}  // namespace game
