#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/tween/TweenRunner.h"

// Small components that give level and menu objects a fixed motion as soon as they appear. Each
// asks the tween runner for its tweens once, when its object starts, and keeps the handles.

namespace game {

// The named closed paths a path follower can take; each is a TweenPath of the level.
enum class CustomPathTypes {
  none,
  circlePath,
  trianglePath,
  squarePath,
  verticalPath,
  horizontalPath,
  zigzag,
};

const char* CustomPathName(CustomPathTypes type);

// Spins about one axis for as long as the object lives: 0.4 turns a second.
class RotateContinueTween : public engine::Behaviour {
  ENGINE_COMPONENT(RotateContinueTween)

  bool x = false;
  bool y = false;
  bool z = true;
  std::string directionString = "null";

  engine::TweenHandle tween;

  void Start() override;
};

// Follows a named closed path, heading for its next point every second; or, with the path
// off, only spins through the RotateContinueTween on the same object.
class pathCustomTween : public engine::Behaviour {
  ENGINE_COMPONENT(pathCustomTween)

  bool usePathTween = false;
  bool canSelfRotate = false;
  CustomPathTypes currentPathType = CustomPathTypes::none;
  int startPoint = 0;
  std::string rotationDirection = "z";
  float moveTime = 1.0f;
  std::string currentPathName = "null";
  int currentPoint = 0;
  std::vector<engine::Vector3> customPaths;

  engine::TweenHandle selfRotation;

  // Chooses between the path and the spin before any Start runs, so a spinner on the same
  // object never starts when the path is in use.
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  engine::Coroutine CustomDelayFunc();
  void MoveToCompletedFunc();
  void MoveToFunc();
};

// Swings to and fro between where it stands and its destination on one axis (x, else y).
class MoveTween : public engine::Behaviour {
  ENGINE_COMPONENT(MoveTween)

  bool x = false;
  bool y = false;
  engine::Ref<engine::GameObject> destination;
  std::string directionString = "null";

  engine::TweenHandle tween;

  void Start() override;
};

// Spins about z, 0.72 turns a second.
class RotateTween : public engine::Behaviour {
  ENGINE_COMPONENT(RotateTween)

  engine::TweenHandle tween;

  void Start() override;
};

// Spins about one axis (x when none is set), 0.72 turns a second.
class Snake_Head_Rotate : public engine::Behaviour {
  ENGINE_COMPONENT(Snake_Head_Rotate)

  bool x = true;
  bool y = false;
  bool z = false;
  std::string directionString = "null";

  engine::TweenHandle tween;

  void Start() override;
};

// A pick-up that bobs and rocks to and fro.
class PowerupHover : public engine::Behaviour {
  ENGINE_COMPONENT(PowerupHover)

  engine::TweenHandle bounce;
  engine::TweenHandle rock;

  void Start() override;
};

// Pulses its scale.
class punchScaleTween : public engine::Behaviour {
  ENGINE_COMPONENT(punchScaleTween)

  engine::TweenHandle tween;

  void Start() override;
};

// The tutorial's pointing hand: slides to its destination's x and back.
class tutorial_hand : public engine::Behaviour {
  ENGINE_COMPONENT(tutorial_hand)

  engine::Ref<engine::GameObject> destination;

  engine::TweenHandle tween;

  void Start() override;
};

}  // namespace game
