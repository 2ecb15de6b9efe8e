/*
 * Binds names to the members of the orbit rig's components, their settings structs and the Bezier
 * path, so that content can fill them in. Each field is given to ComponentRegistry as a string and
 * a member pointer, so a member can be renamed in code while its string stays the same. Structs
 * are registered ahead of the types that hold them: FreeLookRig follows its three parts, and
 * FreeLookCamera follows all the structs.
 */
#include "platform/camera/CameraTypes.h"

#include "platform/camera/BezierPath.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/camera/FreeLookCollider.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldReader.h"

namespace engine {

void RegisterCameraTypes() {
  // Only the anchors are authored; the points and distances of a VertexPath are worked out from
  // them by BezierPath::Sample.
  ComponentRegistry::Register<BezierPath>("BezierPath").Field("anchors", &BezierPath::anchors);
  // inputAxisValue has no name here because FreeLookAxis::Update writes it afresh on each call.
  ComponentRegistry::RegisterStruct<FreeLookAxis>("FreeLookAxis")
      .Field("value", &FreeLookAxis::value)
      .Field("minValue", &FreeLookAxis::minValue)
      .Field("maxValue", &FreeLookAxis::maxValue)
      .Field("wrap", &FreeLookAxis::wrap)
      .Field("maxSpeed", &FreeLookAxis::maxSpeed)
      .Field("accelTime", &FreeLookAxis::accelTime)
      .Field("decelTime", &FreeLookAxis::decelTime)
      .Field("inputAxisName", &FreeLookAxis::inputAxisName)
      .Field("invertInput", &FreeLookAxis::invertInput)
      .Field("unitsPerScreenDrag", &FreeLookAxis::unitsPerScreenDrag);
  ComponentRegistry::RegisterStruct<FreeLookOrbit>("FreeLookOrbit")
      .Field("height", &FreeLookOrbit::height)
      .Field("radius", &FreeLookOrbit::radius);
  ComponentRegistry::RegisterStruct<FreeLookComposer>("FreeLookComposer")
      .Field("trackedObjectOffset", &FreeLookComposer::trackedObjectOffset);
  ComponentRegistry::RegisterStruct<FreeLookNoise>("FreeLookNoise")
      .Field("amplitudeGain", &FreeLookNoise::amplitudeGain)
      .Field("frequencyGain", &FreeLookNoise::frequencyGain);
  // The same struct serves the top, middle and bottom rigs, which FreeLookCamera::RigWeights
  // blends by height.
  ComponentRegistry::RegisterStruct<FreeLookRig>("FreeLookRig")
      .Field("orbit", &FreeLookRig::orbit)
      .Field("composer", &FreeLookRig::composer)
      .Field("noise", &FreeLookRig::noise);
  ComponentRegistry::RegisterStruct<FreeLookNoiseProfile>("FreeLookNoiseProfile")
      .Field("positionAmplitude", &FreeLookNoiseProfile::positionAmplitude)
      .Field("rotationAmplitude", &FreeLookNoiseProfile::rotationAmplitude)
      .Field("frequency", &FreeLookNoiseProfile::frequency);
  ComponentRegistry::RegisterStruct<FreeLookLens>("FreeLookLens")
      .Field("fieldOfView", &FreeLookLens::fieldOfView)
      .Field("nearClipPlane", &FreeLookLens::nearClipPlane)
      .Field("farClipPlane", &FreeLookLens::farClipPlane);

  // With follow or lookAt empty, UpdateRig uses the other one; with output empty, ApplyPose drives
  // the main camera.
  ComponentRegistry::Register<FreeLookCamera>("FreeLookCamera")
      .Field("follow", &FreeLookCamera::follow)
      .Field("lookAt", &FreeLookCamera::lookAt)
      .Field("output", &FreeLookCamera::output)
      .Field("xAxis", &FreeLookCamera::xAxis)
      .Field("yAxis", &FreeLookCamera::yAxis)
      .Field("topRig", &FreeLookCamera::topRig)
      .Field("middleRig", &FreeLookCamera::middleRig)
      .Field("bottomRig", &FreeLookCamera::bottomRig)
      .Field("splineCurvature", &FreeLookCamera::splineCurvature)
      .Field("followDamping", &FreeLookCamera::followDamping)
      .Field("dragSensitivity", &FreeLookCamera::dragSensitivity)
      .Field("dragMovesAimPoint", &FreeLookCamera::dragMovesAimPoint)
      .Field("composerFollowsHeading", &FreeLookCamera::composerFollowsHeading)
      .Field("noiseProfile", &FreeLookCamera::noiseProfile)
      .Field("lens", &FreeLookCamera::lens);
  // FreeLookCamera::PlaceAt looks for this component on the rig's own object and treats a negative
  // distance as 0.
  ComponentRegistry::Register<FreeLookCollider>("FreeLookCollider")
      .Field("minimumDistanceFromTarget", &FreeLookCollider::minimumDistanceFromTarget);
}

}  // namespace engine
