/*
 * Places an orbit camera from two axes, a follow target and an aim target. UpdateRig works in a
 * fixed order: input moves the axes, the orbit centre eases toward the follow target, the vertical
 * axis picks the orbit point and the blend of the three rigs, the collider distance is enforced,
 * the aim is taken from the resulting position, and noise is added last. The pose is kept in
 * runtime_, from which ApplyPose writes the transforms. Start has to run first, since it registers
 * the rig for these updates.
 */
#include "platform/camera/FreeLookCamera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/camera/CameraRigSystem.h"
#include "platform/camera/FreeLookCollider.h"
#include "platform/camera/FreeLookInput.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace engine {
namespace {

// ln(100): a damping time of T closes 99% of a gap in T seconds, whatever the frame rate.
constexpr float kDampingRate = 4.6051702f;
// The noise repeats every 256 units, so its clock wraps there without a seam.
constexpr float kNoisePeriod = 256.0f;
// Rows of the noise plane, one per channel, away from the lattice where the noise is 0.
constexpr float kNoiseRows[6] = {0.37f, 4.11f, 8.73f, 13.29f, 17.61f, 22.07f};

// Centres the noise on 0, so a sample of 0.5 gives 0 and a sample of 1 gives 1. Each channel has
// its own time shift and row, which keeps the six from moving in step.
float NoiseChannel(float time, int channel) {
  return (Mathf::PerlinNoise(time + 31.7f * channel, kNoiseRows[channel]) - 0.5f) * 2.0f;
}

}  // namespace

void FreeLookCamera::Start() {
  // An engine must be current here. Registering the same rig again is harmless, because the system
  // keeps one entry per rig.
  CameraRigSystem::Of(*Engine::Current()).Register(this);
}

FreeLookRig& FreeLookCamera::GetRig(int index) {
  switch (index) {
    case kTopRig:
      return topRig;
    case kMiddleRig:
      return middleRig;
    case kBottomRig:
      return bottomRig;
    default:
      Log::Write("FreeLookCamera on \"" + name() + "\": no rig " + std::to_string(index) +
                 " (0 top, 1 middle, 2 bottom)");
      return middleRig;
  }
}

std::array<float, 3> FreeLookCamera::RigWeights(float verticalValue) const {
  const float t = Mathf::Clamp01(verticalValue);
  // At 0.25 this gives 0, 0.5 and 0.5, halfway between bottom and middle. The weights sum to 1 in
  // both halves, so a setting shared by all three rigs comes through the blend unchanged.
  if (t <= 0.5f) return {0.0f, 2.0f * t, 1.0f - 2.0f * t};
  return {2.0f * t - 1.0f, 2.0f - 2.0f * t, 0.0f};
}

Vector3 FreeLookCamera::OrbitOffset(float verticalValue) const {
  // A cardinal spline through the bottom, middle and top orbits, in (height, radius).
  const Vector2 points[3] = {{bottomRig.orbit.height, bottomRig.orbit.radius},
                             {middleRig.orbit.height, middleRig.orbit.radius},
                             {topRig.orbit.height, topRig.orbit.radius}};
  const float c = splineCurvature;
  // Both segments use the middle tangent, so the path passes the middle orbit without a kink. A
  // curvature of 0 makes all three tangents zero, which leaves straight segments.
  const Vector2 tangents[3] = {(points[1] - points[0]) * (2.0f * c), (points[2] - points[0]) * c,
                               (points[2] - points[1]) * (2.0f * c)};
  const float t = Mathf::Clamp01(verticalValue);
  const int a = t < 0.5f ? 0 : 1;
  // Rescales each half to its own 0 to 1: a value of 0.75 is halfway along the middle-to-top
  // segment, and 0.5 is exactly the middle orbit.
  const float u = t < 0.5f ? 2.0f * t : 2.0f * t - 1.0f;
  const float u2 = u * u;
  const float u3 = u2 * u;
  // Cubic Hermite blend: at u = 0 only points[a] counts and at u = 1 only points[a + 1], so the
  // path goes through the authored orbits whatever the curvature.
  const Vector2 p = points[a] * (2.0f * u3 - 3.0f * u2 + 1.0f) +
                    tangents[a] * (u3 - 2.0f * u2 + u) + points[a + 1] * (3.0f * u2 - 2.0f * u3) +
                    tangents[a + 1] * (u3 - u2);
  // x holds the height and y the radius; the minus sign puts the camera behind the centre at
  // heading 0.
  return {0.0f, p.x, -p.y};
}

void FreeLookCamera::UpdateRig(float deltaTime) {
  Transform* followTarget = follow.get();
  Transform* aimTarget = lookAt.get();
  if (!followTarget) followTarget = aimTarget;
  if (!aimTarget) aimTarget = followTarget;
  if (!followTarget) return;

  const bool held = FreeLookInput::PointerHeld();
  // An axis without an input name is driven by code only.
  auto drag = [held](const FreeLookAxis& axis) {
    return held && !axis.inputAxisName.empty() ? FreeLookInput::Axis(axis.inputAxisName.c_str())
                                               : 0.0f;
  };
  for (FreeLookAxis* axis : {&xAxis, &yAxis}) {
    if (!(axis->unitsPerScreenDrag > 0.0f)) {
      // This runs with an input of 0 when the pointer is up, which is what lets the axis slow to
      // rest after a drag.
      axis->Update(drag(*axis), deltaTime);
      continue;
    }
    // The axis reads pointer pixels times the input's axis scale.
    const bool across = axis->inputAxisName == "Mouse X";
    const float screen = static_cast<float>(across ? Screen::width() : Screen::height());
    // Undoing the scale gives pixels again, so a drag across half the screen is 0.5 at any
    // resolution, before the sensitivity is applied.
    const float pixels = drag(*axis) / InputSystem::kPointerAxisScale;
    if (screen > 0.0f) axis->Drag(pixels / screen * dragSensitivity);
  }

  Runtime& r = runtime_;
  const Vector3 followed = followTarget->position();
  // On the first update, or the first after Snap, there is no usable centre to ease from.
  if (!r.hasCentre || !(followDamping > 0.0f)) {
    r.centre = followed;
  } else if (deltaTime > 0.0f) {
    // The exponential makes the result independent of how time is cut up: with a damping of 0.2, a
    // step of 0.1 seconds leaves 10% of the gap and a second one leaves 1%, the same as a single
    // step of 0.2.
    r.centre +=
        (followed - r.centre) * (1.0f - std::exp(-kDampingRate * deltaTime / followDamping));
  }
  r.hasCentre = true;

  const float vertical = Mathf::Clamp01(yAxis.value);
  // Only the horizontal axis turns the orbit; the follow target's own rotation plays no part.
  const Quaternion heading = Quaternion::Euler(0.0f, xAxis.value, 0.0f);
  Vector3 position = r.centre + heading * OrbitOffset(vertical);

  const std::array<float, 3> weights = RigWeights(vertical);
  FreeLookPose& pose = r.pose;
  // The loop below adds to these, so last frame's sums have to be cleared first.
  pose.composerOffset = {};
  pose.noise = {};
  const FreeLookRig* rigs[3] = {&topRig, &middleRig, &bottomRig};
  for (size_t i = 0; i < 3; ++i) {
    pose.composerOffset += rigs[i]->composer.trackedObjectOffset * weights[i];
    pose.noise.amplitudeGain += rigs[i]->noise.amplitudeGain * weights[i];
    pose.noise.frequencyGain += rigs[i]->noise.frequencyGain * weights[i];
  }

  // The aim target is read undamped, so the view turns to it at once even while the orbit centre
  // lags behind.
  const Vector3 aimBase = aimTarget->position();
  pose.lookPoint = aimBase + aimTarget->rotation() * pose.composerOffset;

  if (auto* collider = gameObject()->GetComponent<FreeLookCollider>();
      collider && collider->enabled()) {
    const float floor = std::max(collider->minimumDistanceFromTarget, 0.0f);
    const Vector3 away = position - aimBase;
    const float distance = away.magnitude();
    if (distance < floor) {
      // A camera practically on the target has no direction to be pushed along, so it goes out
      // behind the current heading.
      const Vector3 direction = distance > 1e-5f ? away / distance : heading * Vector3::back();
      position = aimBase + direction * floor;
    }
  }

  pose.rawPosition = position;
  pose.distance = Vector3::Distance(position, aimBase);
  // Taken after the push-out, so the camera still faces the look point from where it ended up.
  pose.rawRotation = Quaternion::LookRotation(pose.lookPoint - position, Vector3::up());

  // The clock adds up scaled time, so a frequency gain that changes as the rigs blend alters the
  // pace without making the noise jump.
  if (deltaTime > 0.0f)
    r.noiseTime = Mathf::Repeat(
        r.noiseTime + deltaTime * pose.noise.frequencyGain * noiseProfile.frequency, kNoisePeriod);
  pose.position = pose.rawPosition;
  pose.rotation = pose.rawRotation;
  if (pose.noise.amplitudeGain != 0.0f) {
    const float gain = pose.noise.amplitudeGain;
    const Vector3 shift =
        Vector3::Scale(noiseProfile.positionAmplitude,
                       {NoiseChannel(r.noiseTime, 0), NoiseChannel(r.noiseTime, 1),
                        NoiseChannel(r.noiseTime, 2)}) *
        gain;
    const Vector3 turn = Vector3::Scale(noiseProfile.rotationAmplitude,
                                        {NoiseChannel(r.noiseTime, 3), NoiseChannel(r.noiseTime, 4),
                                         NoiseChannel(r.noiseTime, 5)}) *
                         gain;
    // Shift and turn act in the camera's own frame and start from the raw pose each time, so the
    // sway never accumulates.
    pose.position += pose.rawRotation * shift;
    pose.rotation = pose.rawRotation * Quaternion::Euler(turn);
  }
  pose.valid = true;
  ApplyPose();
}

void FreeLookCamera::ApplyPose() const {
  const FreeLookPose& pose = runtime_.pose;
  Transform* own = transform();
  own->SetPosition(pose.position);
  own->SetRotation(pose.rotation);
  // Looked up on each call, so a new output or main camera is picked up at the next update.
  Transform* driven = output.get();
  if (!driven)
    if (Camera* main = Camera::main()) driven = main->transform();
  if (!driven) return;
  if (driven != own) {
    driven->SetPosition(pose.position);
    driven->SetRotation(pose.rotation);
  }
  // An output object without a Camera still gets the pose; only the lens is skipped.
  if (Camera* camera = driven->gameObject()->GetComponent<Camera>()) {
    camera->fieldOfView = lens.fieldOfView;
    camera->nearClipPlane = lens.nearClipPlane;
    camera->farClipPlane = lens.farClipPlane;
  }
}

}  // namespace engine
