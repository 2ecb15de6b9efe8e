/*
 * Places an orbiting camera from two axis values, a followed target and an aim target. UpdateRig
 * is the per-frame path: it damps the orbit centre, feeds pointer input to the axes, advances any
 * turn begun by TurnToFace, applies pixel turns, then has PlaceAt compute the placement, adds
 * noise and writes the result through ApplyPose. PlaceAt changes no state, so StepTurn and
 * TurnByPixels can call it with trial axis values to measure how the view would respond. The
 * centre, the turn, the noise clock and the pose persist between frames in runtime_.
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

// Recentres the noise around 0, so a sample of 0.75 gives 0.5. The channel indexes kNoiseRows and
// must be 0 to 5; the time offset keeps channels from moving in step.
float NoiseChannel(float time, int channel) {
  return (Mathf::PerlinNoise(time + 31.7f * channel, kNoiseRows[channel]) - 0.5f) * 2.0f;
}

}  // namespace

// Needs a running engine, since the current one is dereferenced without a check.
void FreeLookCamera::Start() {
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
      // A wrong index is logged and answered with the middle rig, so the returned reference is
      // valid for any input.
      Log::Write("FreeLookCamera on \"" + name() + "\": no rig " + std::to_string(index) +
                 " (0 top, 1 middle, 2 bottom)");
      return middleRig;
  }
}

// Weights come in the order top, middle, bottom and sum to 1, with at most two of them above 0:
// 0.75 gives {0.5, 0.5, 0} and 0.25 gives {0, 0.5, 0.5}.
std::array<float, 3> FreeLookCamera::RigWeights(float verticalValue) const {
  const float t = Mathf::Clamp01(verticalValue);
  if (t <= 0.5f) return {0.0f, 2.0f * t, 1.0f - 2.0f * t};
  return {2.0f * t - 1.0f, 2.0f - 2.0f * t, 0.0f};
}

Vector3 FreeLookCamera::OrbitOffset(float verticalValue) const {
  // A cardinal spline through the bottom, middle and top orbits, in (height, radius).
  const Vector2 points[3] = {{bottomRig.orbit.height, bottomRig.orbit.radius},
                             {middleRig.orbit.height, middleRig.orbit.radius},
                             {topRig.orbit.height, topRig.orbit.radius}};
  const float c = splineCurvature;
  // The end orbits have one neighbour, so their tangents double the one-sided difference. With c
  // at 0.5, an end tangent equals the whole step to the middle orbit.
  const Vector2 tangents[3] = {(points[1] - points[0]) * (2.0f * c), (points[2] - points[0]) * c,
                               (points[2] - points[1]) * (2.0f * c)};
  const float t = Mathf::Clamp01(verticalValue);
  // Exactly 0.5 takes the upper segment with u at 0, which is the middle orbit itself; at 1, a + 1
  // is 2, the last point.
  const int a = t < 0.5f ? 0 : 1;
  const float u = t < 0.5f ? 2.0f * t : 2.0f * t - 1.0f;
  const float u2 = u * u;
  const float u3 = u2 * u;
  const Vector2 p = points[a] * (2.0f * u3 - 3.0f * u2 + 1.0f) +
                    tangents[a] * (u3 - 2.0f * u2 + u) + points[a + 1] * (3.0f * u2 - 2.0f * u3) +
                    tangents[a + 1] * (u3 - u2);
  // x of the spline point is the height and y the radius; the minus sign puts the camera behind
  // its heading.
  return {0.0f, p.x, -p.y};
}

FreeLookCamera::Placement FreeLookCamera::PlaceAt(const Vector3& centre, const Transform& aimTarget,
                                                  float horizontal, float vertical) const {
  Placement place;
  const float v = Mathf::Clamp01(vertical);
  const Quaternion heading = Quaternion::Euler(0.0f, horizontal, 0.0f);
  // The orbit turns around the centre passed in, which may lag behind, while the aim below uses
  // the target's position as it is now.
  place.position = centre + heading * OrbitOffset(v);

  const std::array<float, 3> weights = RigWeights(v);
  const FreeLookRig* rigs[3] = {&topRig, &middleRig, &bottomRig};
  for (size_t i = 0; i < 3; ++i)
    place.composerOffset += rigs[i]->composer.trackedObjectOffset * weights[i];

  const Vector3 aimBase = aimTarget.position();
  // The composer offset turns either with the camera's heading or with the target itself.
  const Quaternion frame = composerFollowsHeading ? heading : aimTarget.rotation();
  place.lookPoint = aimBase + frame * place.composerOffset;

  if (auto* collider = gameObject()->GetComponent<FreeLookCollider>();
      collider && collider->enabled()) {
    const float floor = std::max(collider->minimumDistanceFromTarget, 0.0f);
    const Vector3 away = place.position - aimBase;
    const float distance = away.magnitude();
    if (distance < floor) {
      // The camera is pushed straight out from the target: at distance 0.5 with a floor of 2 it
      // ends 2 away on the same line. When it sits almost on the target there is no line to
      // follow, so it backs away along the heading.
      const Vector3 direction = distance > 1e-5f ? away / distance : heading * Vector3::back();
      place.position = aimBase + direction * floor;
    }
  }
  // Computed after the push, so the camera still faces the look point from where it ended up.
  place.rotation = Quaternion::LookRotation(place.lookPoint - place.position, Vector3::up());
  return place;
}

namespace {

// The focal length of the lens in pixels of the screen's height.
float FocalPixels(float fieldOfView) {
  const float height = static_cast<float>(Screen::height());
  // The clamp keeps the tangent positive and finite. A 60 degree lens on a screen 1080 high gives
  // 540 / tan(30°), about 935 pixels.
  const float half = Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
  return height > 0.0f ? height * 0.5f / std::tan(half) : 0.0f;
}

// Where `point` appears from a camera at `position` turned by `rotation`, in pixels off the
// screen centre (x right, y up), for a lens of focal length `focal`.
Vector2 ScreenOffset(const Vector3& point, const Vector3& position, const Quaternion& rotation,
                     float focal) {
  const Vector3 local = Quaternion::Inverse(rotation) * (point - position);
  // A point behind the camera or almost in its plane has no usable projection; the zero offset
  // makes TurnByPixels fall back to its least rate.
  if (!(local.z > 1e-3f)) return {};
  return {focal * local.x / local.z, focal * local.y / local.z};
}

constexpr float kDefaultAimDistance = 20.0f;

}  // namespace

// Turns the view so that its centre moves by the given pixels. It measures pixels per axis unit
// with a small trial step and divides, so the result is a linear estimate, good for the small
// steps of a drag.
void FreeLookCamera::TurnByPixels(Vector2 pixels, const Vector3& centre,
                                  const Transform& aimTarget) {
  const float focal = FocalPixels(lens.fieldOfView);
  if (!(focal > 0.0f)) return;
  const float depth = aimDistance > 0.0f ? aimDistance : kDefaultAimDistance;
  // Each axis in turn: how many pixels a small step of it moves the point, then the step that
  // moves it by the pixels asked for.
  struct Step {
    FreeLookAxis* axis;
    float pixels;
    float probe;
    bool across;
  };
  for (const Step& step :
       {Step{&xAxis, pixels.x, 0.5f, true}, Step{&yAxis, pixels.y, 0.01f, false}}) {
    if (step.pixels == 0.0f) continue;
    // Placed again for each axis, so the vertical step starts from the heading the horizontal step
    // has just set.
    const Placement now = PlaceAt(centre, aimTarget, xAxis.value, yAxis.value);
    // This point lies at the screen centre now, so its offset after the trial step is the whole
    // movement.
    const Vector3 point = now.position + now.rotation * Vector3::forward() * depth;
    FreeLookAxis& axis = *step.axis;
    // Probe toward the inside of the range, so a value at its limit still measures a rate.
    const float probe =
        axis.value + step.probe > axis.maxValue && !axis.wrap ? -step.probe : step.probe;
    const float x = step.across ? axis.value + probe : xAxis.value;
    const float y = step.across ? yAxis.value : axis.value + probe;
    const Placement moved = PlaceAt(centre, aimTarget, x, y);
    const Vector2 shift = ScreenOffset(point, moved.position, moved.rotation, focal);
    // Dividing by the signed probe gives the same sign of rate when the probe was reversed at a
    // limit.
    float rate = (step.across ? shift.x : shift.y) / probe;
    // A degree of turn moves a far point by this much: the floor of the measured rate.
    const float least = focal * Mathf::Deg2Rad * (step.across ? 0.2f : 2.0f);
    // Without the floor a tiny rate would swing the axis wildly; the negated test also catches
    // NaN. Turning right moves a fixed point left, hence the negative sign across. With a focal
    // length of 935 the horizontal floor is about 3.3 pixels per degree, so 100 pixels turn at
    // most about 31 degrees.
    if (!(std::fabs(rate) >= least)) rate = step.across ? -least : least;
    axis.Shift(step.pixels / rate);
  }
}

// Only records the request, replacing a turn in progress; StepTurn does the moving.
void FreeLookCamera::TurnToFace(const Vector3& point, float seconds) {
  Runtime::Turn& turn = runtime_.turn;
  turn = {};
  turn.active = true;
  turn.pending = true;
  turn.point = point;
  turn.seconds = std::max(seconds, 0.0f);
}

void FreeLookCamera::StepTurn(float deltaTime, const Vector3& centre, const Transform& aimTarget,
                              bool held) {
  Runtime::Turn& turn = runtime_.turn;
  if (!turn.active) return;
  // Holding the pointer cancels the turn for good and leaves the axis where it had got to.
  if (held) {
    turn.active = false;
    return;
  }
  // The heading that puts the point straight ahead, found by Newton's steps on its angle off
  // the view; found afresh each frame, as the orbit's centre may still be catching up.
  auto angleOff = [&](float horizontal) {
    const Placement place = PlaceAt(centre, aimTarget, horizontal, yAxis.value);
    const Vector3 local = Quaternion::Inverse(place.rotation) * (turn.point - place.position);
    return std::atan2(local.x, local.z) * Mathf::Rad2Deg;
  };
  // The start is read at the first step rather than at the request, so axis changes in between
  // cause no jump.
  if (turn.pending) {
    turn.pending = false;
    turn.from = xAxis.value;
    turn.to = xAxis.value;
  }
  float goal = turn.to;
  for (int i = 0; i < 6; ++i) {
    const float off = angleOff(goal);
    // The slope over half a degree is normally near -1, so a point 30 degrees to the right raises
    // the goal by about 30. A nearly flat slope ends the search with the goal so far.
    const float rate = (angleOff(goal + 0.5f) - off) / 0.5f;
    if (!(std::fabs(rate) > 1e-3f)) break;
    goal -= Mathf::Clamp(off / rate, -90.0f, 90.0f);
  }
  if (!xAxis.wrap) goal = Mathf::Clamp(goal, xAxis.minValue, xAxis.maxValue);
  // Takes the short way round: from 170 to a goal of -170 the turn ends at 190, not 340 degrees
  // back.
  turn.to = turn.from + Mathf::DeltaAngle(turn.from, goal);
  turn.elapsed += deltaTime;
  const float t = turn.seconds > 0.0f ? Mathf::Clamp01(turn.elapsed / turn.seconds) : 1.0f;
  const float eased = t * t * (3.0f - 2.0f * t);
  xAxis.Stop();
  xAxis.value = turn.from + (turn.to - turn.from) * eased;
  // A zero shift moves nothing but wraps the value into range, so 190 is stored as -170.
  xAxis.Shift(0.0f);
  if (t >= 1.0f) turn.active = false;
}

void FreeLookCamera::UpdateRig(float deltaTime) {
  Transform* followTarget = follow.get();
  Transform* aimTarget = lookAt.get();
  if (!followTarget) followTarget = aimTarget;
  if (!aimTarget) aimTarget = followTarget;
  // With neither target set, nothing is updated and the last pose stays.
  if (!followTarget) return;

  Runtime& r = runtime_;
  const Vector3 followed = followTarget->position();
  if (!r.hasCentre || !(followDamping > 0.0f)) {
    r.centre = followed;
  } else if (deltaTime > 0.0f) {
    // With a damping of 1 and a frame of 0.1 seconds, about 37% of the gap closes.
    r.centre +=
        (followed - r.centre) * (1.0f - std::exp(-kDampingRate * deltaTime / followDamping));
  }
  r.hasCentre = true;

  const bool held = FreeLookInput::PointerHeld();
  // An axis without an input name is driven by code only.
  auto drag = [held](const FreeLookAxis& axis) {
    return held && !axis.inputAxisName.empty() ? FreeLookInput::Axis(axis.inputAxisName.c_str())
                                               : 0.0f;
  };
  Vector2 aimPixels = r.nudge;
  // Cleared once taken, so a nudge acts in one frame only.
  r.nudge = {};
  for (FreeLookAxis* axis : {&xAxis, &yAxis}) {
    const bool across = axis->inputAxisName == "Mouse X";
    if (dragMovesAimPoint && !axis->inputAxisName.empty()) {
      // The axis reads pointer pixels times the input's axis scale.
      // The point moves against the finger: the view follows it.
      const float pixels = drag(*axis) / InputSystem::kPointerAxisScale * dragSensitivity;
      (across ? aimPixels.x : aimPixels.y) -= pixels;
      continue;
    }
    if (!(axis->unitsPerScreenDrag > 0.0f)) {
      // Runs with zero input while the pointer is up, which lets the axis slow to rest.
      axis->Update(drag(*axis), deltaTime);
      continue;
    }
    const float screen = static_cast<float>(across ? Screen::width() : Screen::height());
    const float pixels = drag(*axis) / InputSystem::kPointerAxisScale;
    if (screen > 0.0f) axis->Drag(pixels / screen * dragSensitivity);
  }
  // StepTurn sets the horizontal value outright, so it must run before TurnByPixels or it would
  // overwrite that step.
  StepTurn(deltaTime, r.centre, *aimTarget, held);
  if (aimPixels.x != 0.0f || aimPixels.y != 0.0f) TurnByPixels(aimPixels, r.centre, *aimTarget);

  const Placement place = PlaceAt(r.centre, *aimTarget, xAxis.value, yAxis.value);
  const float vertical = Mathf::Clamp01(yAxis.value);
  const std::array<float, 3> weights = RigWeights(vertical);
  FreeLookPose& pose = r.pose;
  pose.composerOffset = place.composerOffset;
  // Reset first, because the loop below adds the weighted gains onto it.
  pose.noise = {};
  const FreeLookRig* rigs[3] = {&topRig, &middleRig, &bottomRig};
  for (size_t i = 0; i < 3; ++i) {
    pose.noise.amplitudeGain += rigs[i]->noise.amplitudeGain * weights[i];
    pose.noise.frequencyGain += rigs[i]->noise.frequencyGain * weights[i];
  }
  pose.lookPoint = place.lookPoint;
  const Vector3 aimBase = aimTarget->position();
  const Vector3 position = place.position;
  pose.rawPosition = position;
  // Measured to the aim target itself, without the composer offset.
  pose.distance = Vector3::Distance(position, aimBase);
  pose.rawRotation = place.rotation;

  if (deltaTime > 0.0f)
    r.noiseTime = Mathf::Repeat(
        r.noiseTime + deltaTime * pose.noise.frequencyGain * noiseProfile.frequency, kNoisePeriod);
  // The raw pose stays free of noise; the shake goes only into position and rotation.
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
    // The shift is turned by the camera's rotation, so the shake runs along the view's own axes.
    pose.position += pose.rawRotation * shift;
    pose.rotation = pose.rawRotation * Quaternion::Euler(turn);
  }
  pose.valid = true;
  ApplyPose();
}

// Writes the pose to the rig's own transform, then to the output or, without one, the main camera.
// If there is neither, the rig itself has still moved.
void FreeLookCamera::ApplyPose() const {
  const FreeLookPose& pose = runtime_.pose;
  Transform* own = transform();
  own->SetPosition(pose.position);
  own->SetRotation(pose.rotation);
  Transform* driven = output.get();
  if (!driven)
    if (Camera* main = Camera::main()) driven = main->transform();
  if (!driven) return;
  if (driven != own) {
    driven->SetPosition(pose.position);
    driven->SetRotation(pose.rotation);
  }
  if (Camera* camera = driven->gameObject()->GetComponent<Camera>()) {
    // Lens values are rewritten with each pose, so a change made directly on the camera lasts only
    // until the next one; change the rig's lens instead.
    camera->fieldOfView = lens.fieldOfView;
    camera->nearClipPlane = lens.nearClipPlane;
    camera->farClipPlane = lens.farClipPlane;
  }
}

}  // namespace engine
