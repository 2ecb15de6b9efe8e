#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "player/InputModes.h"
#include "player/Joystick.h"

namespace engine {
class Animator;
}

namespace game {

// The character's walk from checkpoint to checkpoint, the triggers it runs into (checkpoints,
// coins, the finish line) and the entry points through which the level flow kills, revives and
// finishes it. The player never steers: the walk raises itself once the enemy groups are gone.
//
// It also carries touch and mouse input modes for steering a character (InputModes.cpp), each
// one operation meant to be called once a frame. The game's own input is the axe's, so its
// frame step calls none of them; `--input-mode` tries one out.
class PlayerController : public engine::Behaviour {
  ENGINE_COMPONENT(PlayerController)

  static inline engine::SingleInstance<PlayerController> _mainInstance;
  static PlayerController* _instance() { return _mainInstance.Get(); }

  // A walk to the next checkpoint is under way.
  static inline bool isMovingToNextPoint = false;
  // Index of the checkpoint the next walk goes to.
  static inline int currentCheckPointNum = 0;
  static inline float playerStartSpeed = 14.0f;
  static inline float playerBoostSpeed = 20.0f;

  // Walking speed in world units per second.
  float playerTravelTime = 20.0f;
  // Read by the camera path mover; the walk itself does not use it.
  float playerAutoMoveSpeed = 10.0f;
  // A walk has been raised and its start delay has yet to be started.
  bool canWalkingDelay = false;
  // The start delay of the current walk has run out.
  bool canStartToMove = false;
  bool isMiniGameFinished = false;
  bool canDanceAtLevelEnd = false;
  bool canShoot = true;

  // The input modes' state.
  // The direction last given to DirectionSetter; cleared at every level start. The camera
  // rider turns on `left`.
  static inline bool left = false;
  static inline bool right = false;
  static inline bool up = false;
  static inline bool down = false;
  // The result of the eight-way swipe.
  static inline Swipe swipeDirection = Swipe::Up;

  // Turns screen points into world points for the drag mode; taken at start from the level
  // controller's camera for touch input.
  engine::Ref<engine::Camera> touchInputCamera;
  // Start, end and normalised direction of the last four-way or mouse swipe.
  engine::Vector2 firstPressPos, secondPressPos, currentSwipe;
  // The same for the eight-way swipe (the direction before it is normalised).
  engine::Vector2 firstPressPos1, secondPressPos1, currentSwipe1;
  // The shortest eight-way swipe, in pixels.
  float minSwipeLength = 200.0f;
  // Half the width of the windows of the straight eight-way directions.
  float tweakFactor = 0.5f;
  // First and last position of the swipe-and-tap logger's touch.
  engine::Vector3 fp, lp;
  // Movement along either axis, in pixels, beyond which the logger calls a touch a drag; half
  // the screen height, set at start.
  float dragDistance = 0.0f;
  // Per finger id 0 to 9: the game time it went down and whether it has moved since.
  std::array<float, input_modes::kTrackedFingers> timeTouchBegan{};
  std::array<bool, input_modes::kTrackedFingers> touchDidMove{};
  // The longest still touch, in seconds, that counts as a tap.
  float tapTimeThreshold = 0.2f;
  // How fast the drag mode follows the pointer.
  float moveLeftRightSpeed = 8.0f;
  engine::Ref<FloatingJoystick> virtualJoystick;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void GameOverAtPlayerSideFunc();
  void PlayerReviveSuccessFunc();
  void LevelFinishCallFunc(int rewardNumber);
  void AutoMoveToNextPointFunc();
  // The delayed actions by name; each is also a sequence of its own.
  engine::Coroutine DelayFunc(std::string purpose);
  engine::Coroutine StartMovingAfterPause();
  engine::Coroutine BoostForAWhile();
  engine::Coroutine ShrinkAtLevelFinish();
  engine::Coroutine ShotCooldown();

  // The input modes, each to be called once a frame.
  void Swipe_With_Touch_8_DirectionsFunc();
  void DetectTapOrDragFunc();
  void DragWithTouchAndMouseFunc();
  void SwipeAndTapWithTouch();
  void SwipeWithTouch();
  void SwipeWithMouse();
  static void DirectionSetter(const std::string& name);
  // These only read their input and change nothing; each returns what it read.
  // The half of the screen a touch that began this frame landed on.
  ScreenSide LeftAndRightSideTapWithTouch() const;
  // The half of the screen the pointer went down on this frame.
  ScreenSide LeftAndRightSideTapWithMouse() const;
  // The first touch's horizontal movement this frame, in pixels.
  float DragOrMoveWithTouchAxisFunc() const;
  // The vertical pointer axis while the pointer is held.
  float DragOrMoveWithMouseAxisFunc() const;
  // The joystick's axis; zero without one.
  engine::Vector2 VirtualJoystickInputsFunc() const;

  static void ResetStatics();

 private:
  // The character's animator, the one the throw component holds; null without one.
  engine::Animator* CharacterAnimator() const;
  void SetAnimatorBool(const std::string& name, bool value) const;
  // The fill after one more checkpoint (or the finish), capped at `cap` from 1 up.
  static float NextFill(float cap);
  // The input modes' state at a level start.
  void ResetInputModes();
};

}  // namespace game
