#pragma once

#include <array>

#include "platform/camera/FreeLookAxis.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Transform;

// A ring around the follow target: the camera sits `height` above it and `radius` away.
struct FreeLookOrbit {
  float height = 0.0f;
  float radius = 0.0f;
};

// Where the rig looks: the look-at target plus an offset in the target's own frame.
struct FreeLookComposer {
  Vector3 trackedObjectOffset;
};

// Handheld-style sway. The gains scale the rig's noise profile; both 0 means a still camera.
struct FreeLookNoise {
  float amplitudeGain = 0.0f;
  float frequencyGain = 0.0f;
};

// One of the three rigs: an orbit with its own aim and noise.
struct FreeLookRig {
  FreeLookOrbit orbit;
  FreeLookComposer composer;
  FreeLookNoise noise;
};

// The shape of the noise at gain 1: Perlin noise on the camera's local position and rotation.
struct FreeLookNoiseProfile {
  Vector3 positionAmplitude{0.05f, 0.05f, 0.05f};  // metres
  Vector3 rotationAmplitude{1.5f, 1.5f, 0.5f};     // degrees about x (pitch), y (yaw), z (roll)
  float frequency = 1.0f;                          // noise cycles per second at gain 1
};

struct FreeLookLens {
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
};

// What the rig computed in its last update.
struct FreeLookPose {
  Vector3 position;  // final, noise included
  Quaternion rotation;
  Vector3 rawPosition;  // before noise
  Quaternion rawRotation;
  Vector3 lookPoint;       // look-at target plus the blended composer offset
  float distance = 0.0f;   // from the look-at target to rawPosition
  Vector3 composerOffset;  // blended over the three rigs
  FreeLookNoise noise;     // blended over the three rigs
  bool valid = false;      // false until the rig had a target
};

// The orbit camera: it circles its follow target on a surface through three orbits (top,
// middle, bottom), picked by the vertical axis and turned by the horizontal one, looks at its
// look-at target through the blended aim composers, keeps at least the collider's minimum
// distance from the target and adds Perlin noise. The pose is written, after every LateUpdate,
// to its own transform and to `output` (Camera::main()'s when unset), and the lens to the camera
// on that object.
class FreeLookCamera : public Behaviour {
  ENGINE_COMPONENT(FreeLookCamera)

  static constexpr int kTopRig = 0;
  static constexpr int kMiddleRig = 1;
  static constexpr int kBottomRig = 2;

  Ref<Transform> follow;
  Ref<Transform> lookAt;
  Ref<Transform> output;  // the camera the rig drives; unset, the main camera

  FreeLookAxis xAxis = FreeLookAxis::Horizontal();  // degrees round the target; 0 is behind (-Z)
  FreeLookAxis yAxis = FreeLookAxis::Vertical();    // 0 bottom orbit, 0.5 middle, 1 top
  FreeLookRig topRig{{4.5f, 1.75f}, {}, {}};
  FreeLookRig middleRig{{2.5f, 3.0f}, {}, {}};
  FreeLookRig bottomRig{{0.4f, 1.3f}, {}, {}};
  // How round the path between the orbits is: 0 straight segments, 0.5 a Catmull-Rom curve.
  float splineCurvature = 0.2f;
  // Seconds the orbit centre takes to close 99% of a jump of the follow target; 0 snaps.
  float followDamping = 0.2f;
  FreeLookNoiseProfile noiseProfile;
  FreeLookLens lens;
  // Scales the travel of drag-driven axes: the player's aim sensitivity (1 as tuned).
  float dragSensitivity = 1.0f;
  // The drag turns the view so that the point under the screen centre follows the finger, a
  // pixel for a pixel (times dragSensitivity) on both axes, whatever its distance: the axes'
  // own drag scales are then unused. The point lies `aimDistance` metres along the view (set
  // each frame by whoever knows what is there; 20 when unset).
  bool dragMovesAimPoint = false;
  float aimDistance = 0.0f;
  // The composer offsets turn with the rig's heading instead of the look-at target's rotation,
  // so the target's own turning and tilting never moves the view.
  bool composerFollowsHeading = false;

  // kTopRig, kMiddleRig or kBottomRig; another index logs and gives the middle rig.
  FreeLookRig& GetRig(int index);

  void Start() override;

  // Reads the input, advances the axes and places the camera; the camera system calls it once
  // per frame after every LateUpdate.
  void UpdateRig(float deltaTime);
  // The next update jumps to the follow target instead of easing toward it (after a warp).
  void Snap() { runtime_.hasCentre = false; }
  // Turns the view at the next update so the point under the screen centre moves by `pixels`
  // on the screen (an aim assist's pull), whatever dragMovesAimPoint says.
  void NudgeAimPoint(const Vector2& pixels) { runtime_.nudge += pixels; }
  // Turns the view round over `seconds`, eased at both ends, until `point` is at the screen
  // centre across; a press of the pointer on the way stops the turn where it is.
  void TurnToFace(const Vector3& point, float seconds);
  bool turning() const { return runtime_.turn.active; }

  const FreeLookPose& pose() const { return runtime_.pose; }
  // The camera offset from the follow target for a vertical value, before the horizontal turn.
  Vector3 OrbitOffset(float verticalValue) const;

 private:
  // Frame-to-frame state; a copied rig starts without it.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
    bool hasCentre = false;
    Vector3 centre;
    float noiseTime = 0.0f;
    FreeLookPose pose;
    Vector2 nudge;
    struct Turn {
      bool active = false;
      bool pending = false;  // the goal is worked out at the next update, from its centre
      Vector3 point;
      float from = 0.0f;
      float to = 0.0f;
      float elapsed = 0.0f;
      float seconds = 0.0f;
    } turn;
  };

  // The camera's raw pose for axis values, around `centre`, looking at `aimTarget`.
  struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 lookPoint;
    Vector3 composerOffset;
  };
  Placement PlaceAt(const Vector3& centre, const Transform& aimTarget, float horizontal,
                    float vertical) const;
  // Turns the axes so the point `aimDistance` along the current view moves by `pixels` on the
  // screen (x right, y up), each axis by its own measured rate.
  void TurnByPixels(Vector2 pixels, const Vector3& centre, const Transform& aimTarget);
  void StepTurn(float deltaTime, const Vector3& centre, const Transform& aimTarget, bool held);

  // Weights of the top, middle and bottom rigs at a vertical value.
  std::array<float, 3> RigWeights(float verticalValue) const;
  void ApplyPose() const;

  Runtime runtime_;
};

}  // namespace engine
